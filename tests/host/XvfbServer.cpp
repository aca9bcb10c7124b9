/*
 * Runs a private Xvfb as a child process and reports the display it serves. start() tries display
 * numbers one by one from an offset based on the process id. For each number, startOnDisplay()
 * forks Xvfb with -displayfd pointing at a pipe and waits for a newline on that pipe as the sign
 * that the server is ready. If the child exits early, the number counts as taken and the next one
 * is tried. pid and error are shared between these methods and stop(), which terminates and reaps
 * the child.
 */
#include "XvfbServer.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

XvfbServer::~XvfbServer()
{
    stop();
}

bool XvfbServer::start (int timeoutMilliseconds)
{
    constexpr int firstDisplay = 100, spread = 400, attempts = 64;
    // Process id 12345 gives 12345 % 400 = 345, so the search tries displays 445 through 508. Test
    // programs running side by side usually start at different numbers.
    const auto start = firstDisplay + static_cast<int> (getpid() % spread);

    for (int display = start; display < start + attempts; ++display)
    {
        switch (startOnDisplay (display, timeoutMilliseconds))
        {
            case Outcome::ready:
                displayName = ":" + std::to_string (display);
                error.clear();
                return true;

            case Outcome::displayTaken:
                continue;

            // A failure that is not a taken display, such as a missing Xvfb or a timeout, ends the
            // whole search.
            case Outcome::failed:
                return false;
        }
    }

    error = "no free display number from " + std::to_string (start);
    return false;
}

XvfbServer::Outcome XvfbServer::startOnDisplay (int displayNumber, int timeoutMilliseconds)
{
    int fds[2];

    // O_CLOEXEC keeps both ends out of any other program this process execs. The child clears the
    // flag on the write end only.
    if (pipe2 (fds, O_CLOEXEC) != 0)
    {
        error = std::string ("pipe: ") + std::strerror (errno);
        return Outcome::failed;
    }

    const auto readEnd = fds[0], writeEnd = fds[1];
    const auto displayText = ":" + std::to_string (displayNumber);
    const auto writeEndText = std::to_string (writeEnd);

    pid = fork();

    if (pid < 0)
    {
        error = std::string ("fork: ") + std::strerror (errno);
        close (readEnd);
        close (writeEnd);
        return Outcome::failed;
    }

    if (pid == 0)
    {
        // The server goes with the test program, also when that one crashes.
        prctl (PR_SET_PDEATHSIG, SIGTERM);

        // Only the write end is handed on: Xvfb writes the display number to it once it
        // accepts connections.
        fcntl (writeEnd, F_SETFD, 0);

        const int devNull = open ("/dev/null", O_WRONLY);
        dup2 (devNull, STDOUT_FILENO);
        dup2 (devNull, STDERR_FILENO);

        execlp ("Xvfb", "Xvfb", displayText.c_str(), "-displayfd", writeEndText.c_str(),
                "-screen", "0", "1024x768x24", "-nolisten", "tcp", static_cast<char*> (nullptr));
        // 127 marks an exec failure, which the parent reads as Xvfb not being installed.
        _exit (127);
    }

    // Once the parent's copy of the write end is closed, read() returns 0 as soon as Xvfb exits,
    // instead of blocking.
    close (writeEnd);

    std::string answer;
    auto outcome = Outcome::failed;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMilliseconds);

    for (;;)
    {
        // The display number may arrive across several reads, so only the newline that ends it
        // counts as ready.
        if (answer.find ('\n') != std::string::npos)
        {
            outcome = Outcome::ready;
            break;
        }

        const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (deadline - std::chrono::steady_clock::now()).count();
        pollfd request { readEnd, POLLIN, 0 };

        // The wait is recomputed from the deadline each time round the loop. On a timeout the
        // outcome stays failed, so the child still running is killed below.
        if (left <= 0 || poll (&request, 1, static_cast<int> (left)) <= 0)
        {
            error = "Xvfb " + displayText + " didn't get ready in time";
            break;
        }

        char buffer[32];
        const auto count = read (readEnd, buffer, sizeof (buffer));

        // End of file means Xvfb closed the pipe by exiting, so it is reaped here and pid is
        // cleared so that stop() skips it.
        if (count <= 0)
        {
            // Xvfb ends at once when another server holds the display; it can't start at all
            // when it isn't installed.
            int status = 0;
            waitpid (pid, &status, 0);
            pid = -1;

            const auto notInstalled = WIFEXITED (status) && WEXITSTATUS (status) == 127;
            // A taken display leaves the error empty, since start() moves on to the next number.
            error = notInstalled ? "Xvfb can't be run (is the xvfb package installed?)" : "";
            outcome = notInstalled ? Outcome::failed : Outcome::displayTaken;
            break;
        }

        answer.append (buffer, static_cast<size_t> (count));
    }

    close (readEnd);

    if (outcome == Outcome::failed)
        stop();

    return outcome;
}

void XvfbServer::stop()
{
    if (pid <= 0)
        return;

    kill (pid, SIGTERM);

    int status = 0;
    // The wait is retried when a signal interrupts it. After it, pid is -1, so later calls,
    // including the one from the destructor, return at once.
    while (waitpid (pid, &status, 0) < 0 && errno == EINTR) {}

    pid = -1;
}
