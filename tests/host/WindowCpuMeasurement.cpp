/*
 * Measures the CPU used by the host process, by the X server and by each thread of the host while
 * a plug-in window is closed, then open and idle, then open with audio playing, for VST 2, VST 3
 * or both. measureWindowCpu creates each plug-in and its window and runs the three phases in
 * order, opening the window once and starting a HostAudioThread only for the playing phase.
 * measurePhase samples getrusage, /proc/self/task and the X server's /proc stat before and after
 * running window events for the phase. It prints each figure as a percentage of one core per
 * wall-clock second.
 */
#include "WindowCpuMeasurement.h"

#include "HostAudioThread.h"
#include "PluginWindow.h"

#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <sstream>
#include <vector>

namespace
{
    using Clock = std::chrono::steady_clock;

    double toSeconds (const timeval& time)
    {
        // One second and 250000 microseconds give 1.25.
        return static_cast<double> (time.tv_sec) + static_cast<double> (time.tv_usec) / 1.0e6;
    }

    /** User and system time of this process, its ended threads included. */
    double processCpuSeconds()
    {
        rusage usage {};
        // RUSAGE_SELF sums all threads of the process, including threads that have already ended.
        getrusage (RUSAGE_SELF, &usage);
        return toSeconds (usage.ru_utime) + toSeconds (usage.ru_stime);
    }

    /** User and system time from a /proc stat line, whose second field, the name, may hold spaces. */
    double cpuSecondsFromStat (const std::string& statLine, std::string* name = nullptr)
    {
        // rfind finds the last parenthesis because the name itself may contain ')'; "12 (a) b) S
        // ..." yields the name "a) b".
        const auto open = statLine.find ('('), close = statLine.rfind (')');

        // A thread that ended before its stat file was read yields an empty line and counts as 0
        // s.
        if (open == std::string::npos || close == std::string::npos)
            return 0.0;

        if (name != nullptr)
            *name = statLine.substr (open + 1, close - open - 1);

        // close + 2 skips ") ", so the stream starts at the state, which the loop counts as field
        // 3.
        std::istringstream fields (statLine.substr (close + 2));
        std::string field;
        double user = 0.0, system = 0.0;

        // After the name: the state is field 3, utime field 14 and stime field 15.
        for (int index = 3; index <= 15 && (fields >> field); ++index)
        {
            if (index == 14)
                user = std::stod (field);
            else if (index == 15)
                system = std::stod (field);
        }

        // utime and stime are in clock ticks; at 100 ticks per second, 250 ticks give 2.5 s.
        return (user + system) / static_cast<double> (sysconf (_SC_CLK_TCK));
    }

    std::string readFirstLine (const std::filesystem::path& path)
    {
        std::ifstream stream (path);
        std::string line;
        std::getline (stream, line);
        return line;
    }

    /** CPU seconds of this process's live threads by role. The host's own two threads are known
        by their IDs; every other thread is the plug-in's. The framework's longer thread names
        don't fit the kernel's 15 characters, so those threads keep the name of the program. */
    std::map<std::string, double> threadCpuSeconds (int audioThreadId)
    {
        std::map<std::string, double> byRole;
        std::error_code error;

        // The error_code overload yields no entries instead of throwing when the directory cannot
        // be read.
        for (const auto& task : std::filesystem::directory_iterator ("/proc/self/task", error))
        {
            // Each task directory is named by its thread ID, and the main thread's ID equals the
            // process ID, which is how the UI thread is recognised.
            const auto id = std::stoi (task.path().filename().string());
            std::string name;
            const auto seconds = cpuSecondsFromStat (readFirstLine (task.path() / "stat"), &name);

            const auto role = id == getpid()        ? std::string ("host UI thread")
                            : id == audioThreadId   ? std::string ("host audio thread")
                                                    : "plug-in \"" + name + "\"";
            // Summed, because several plug-in threads can share a name and so a role.
            byRole[role] += seconds;
        }

        return byRole;
    }

    double otherProcessCpuSeconds (pid_t process)
    {
        return cpuSecondsFromStat (readFirstLine ("/proc/" + std::to_string (process) + "/stat"));
    }

    struct Phase
    {
        const char* name;
        bool windowOpen;
        bool playing;
    };

    void measurePhase (const char* format, const Phase& phase, PluginWindow& window, const HostAudioThread& audio,
                       double seconds, pid_t xServer)
    {
        const auto threadsBefore = threadCpuSeconds (audio.getThreadId());
        const auto processBefore = processCpuSeconds();
        const auto serverBefore = otherProcessCpuSeconds (xServer);
        const auto start = Clock::now();

        // The measured phase runs on this thread as window event handling.
        window.runEventsFor (std::chrono::milliseconds (static_cast<int> (seconds * 1000.0)));

        const auto wall = std::chrono::duration<double> (Clock::now() - start).count();
        // A share of one core that can exceed 100 with several busy threads; 0.3 s of CPU over 2 s
        // of wall time gives 15.
        const auto process = (processCpuSeconds() - processBefore) / wall * 100.0;
        const auto server = (otherProcessCpuSeconds (xServer) - serverBefore) / wall * 100.0;

        std::cout << std::left << std::setw (8) << format << std::setw (16) << phase.name << std::right << std::fixed
                  << std::setprecision (1) << std::setw (9) << process << " %" << std::setw (11) << server << " %   ";

        // Threads that start and end within the phase count in the process's figure only.
        for (const auto& [role, secondsNow] : threadCpuSeconds (audio.getThreadId()))
        {
            const auto found = threadsBefore.find (role);
            // A role missing from the earlier sample counts from zero.
            const auto share = (secondsNow - (found != threadsBefore.end() ? found->second : 0.0)) / wall * 100.0;

            // Shares below 0.1 % are not printed, including negative ones from a role whose
            // threads ended during the phase.
            if (share >= 0.1)
                std::cout << role << " " << std::setprecision (1) << share << " %; ";
        }

        std::cout << std::endl;
    }
}

int measureWindowCpu (double secondsPerPhase, const std::string& formats, pid_t xServer)
{
    std::vector<HostPath> paths;

    if (formats == "vst2" || formats == "both")
        paths.push_back (HostPath::vst2OwnHost);

    if (formats == "vst3" || formats == "both")
        paths.push_back (HostPath::vst3Raw);

    // An unknown format string leaves paths empty and, like a non-positive duration, gives exit
    // code 2.
    if (paths.empty() || secondsPerPhase <= 0.0)
    {
        std::cerr << "usage: --measure-cpu [seconds per phase] [vst2|vst3|both]" << std::endl;
        return 2;
    }

    X11Session session;

    if (! session.isOpen())
    {
        std::cerr << "no X display" << std::endl;
        return 1;
    }

    std::cout << "CPU time per second of wall-clock time, in % of one core, over " << secondsPerPhase
              << " s per phase (audio: 512-sample blocks at 44.1 kHz, paced in real time)\n"
              << std::left << std::setw (8) << "format" << std::setw (16) << "phase" << std::right << std::setw (11)
              << "host" << std::setw (13) << "X server" << "   threads of the host\n";

    // The order matters: the window opens at the first phase that needs it and stays open for the
    // rest.
    constexpr Phase phases[] { { "window closed", false, false }, { "open, idle", true, false }, { "open, playing", true, true } };

    for (const auto path : paths)
    {
        std::string error;
        auto plugin = PluginUnderTest::create (path, error);
        // error is filled by whichever create step failed.
        auto window = plugin != nullptr ? PluginWindow::create (*plugin, session, error) : nullptr;

        if (window == nullptr)
        {
            std::cerr << toString (path) << ": " << error << std::endl;
            return 1;
        }

        const auto* format = path == HostPath::vst2OwnHost ? "VST 2" : "VST 3";

        for (const auto& phase : phases)
        {
            if (phase.windowOpen && ! window->isOpen())
            {
                if (! window->open (error))
                {
                    std::cerr << format << ": " << error << std::endl;
                    return 1;
                }

                // Lets the window come up before the clock starts.
                window->runEventsFor (std::chrono::milliseconds (500));
            }

            // Created for each phase and started only when playing; it goes out of scope at the
            // end of the phase.
            HostAudioThread audio (*plugin);

            if (phase.playing)
            {
                audio.start();
                // Waits up to 5 s for the audio thread to report its ID, because threadCpuSeconds
                // needs it to tell that thread from the plug-in's; the phase is measured even if
                // the wait times out.
                window->runEventsUntil ([&audio] { return audio.getThreadId() != 0; }, std::chrono::seconds (5));
            }

            measurePhase (format, phase, *window, audio, secondsPerPhase, xServer);
        }

        window->close();
        // Runs events briefly so that the close is handled before the next format's plug-in is
        // created.
        window->runEventsFor (std::chrono::milliseconds (200));
    }

    return 0;
}
