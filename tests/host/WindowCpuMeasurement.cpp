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

namespace
{
    using Clock = std::chrono::steady_clock;

    double toSeconds (const timeval& time)
    {
        return static_cast<double> (time.tv_sec) + static_cast<double> (time.tv_usec) / 1.0e6;
    }

    /** User and system time of this process, its ended threads included. */
    double processCpuSeconds()
    {
        rusage usage {};
        getrusage (RUSAGE_SELF, &usage);
        return toSeconds (usage.ru_utime) + toSeconds (usage.ru_stime);
    }

    /** User and system time from a /proc stat line, whose second field, the name, may hold spaces. */
    double cpuSecondsFromStat (const std::string& statLine, std::string* name = nullptr)
    {
        const auto open = statLine.find ('('), close = statLine.rfind (')');

        if (open == std::string::npos || close == std::string::npos)
            return 0.0;

        if (name != nullptr)
            *name = statLine.substr (open + 1, close - open - 1);

        std::istringstream fields (statLine.substr (close + 2));
        std::string field;
        double user = 0.0, system = 0.0;

        // After the name: state is field 3, utime field 14 and stime field 15.
        for (int index = 3; index <= 15 && (fields >> field); ++index)
        {
            if (index == 14)
                user = std::stod (field);
            else if (index == 15)
                system = std::stod (field);
        }

        return (user + system) / static_cast<double> (sysconf (_SC_CLK_TCK));
    }

    std::string readFirstLine (const std::filesystem::path& path)
    {
        std::ifstream stream (path);
        std::string line;
        std::getline (stream, line);
        return line;
    }

    /** CPU seconds of this process's live threads, summed by thread name. */
    std::map<std::string, double> threadCpuSeconds()
    {
        std::map<std::string, double> byName;
        std::error_code error;

        for (const auto& task : std::filesystem::directory_iterator ("/proc/self/task", error))
        {
            std::string name;
            const auto seconds = cpuSecondsFromStat (readFirstLine (task.path() / "stat"), &name);
            byName[name] += seconds;
        }

        return byName;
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

    void measurePhase (const std::string& format, const Phase& phase, PluginWindow& window, double seconds, pid_t xServer)
    {
        const auto threadsBefore = threadCpuSeconds();
        const auto processBefore = processCpuSeconds();
        const auto serverBefore = otherProcessCpuSeconds (xServer);
        const auto start = Clock::now();

        window.runEventsFor (std::chrono::milliseconds (static_cast<int> (seconds * 1000.0)));

        const auto wall = std::chrono::duration<double> (Clock::now() - start).count();
        const auto process = (processCpuSeconds() - processBefore) / wall * 100.0;
        const auto server = (otherProcessCpuSeconds (xServer) - serverBefore) / wall * 100.0;

        std::cout << std::left << std::setw (8) << format << std::setw (16) << phase.name << std::right << std::fixed
                  << std::setprecision (1) << std::setw (9) << process << " %" << std::setw (11) << server << " %   ";

        // Threads that ended during the phase count in the process's figure only.
        for (const auto& [name, secondsNow] : threadCpuSeconds())
        {
            const auto found = threadsBefore.find (name);
            const auto share = (secondsNow - (found != threadsBefore.end() ? found->second : 0.0)) / wall * 100.0;

            if (share >= 0.5)
                std::cout << name << " " << std::setprecision (1) << share << " %  ";
        }

        std::cout << std::endl;
    }
}

int measureWindowCpu (double secondsPerPhase, pid_t xServer)
{
    X11Session session;

    if (! session.isOpen())
    {
        std::cerr << "no X display" << std::endl;
        return 1;
    }

    std::cout << "CPU time per second of wall-clock time, in % of one core, over " << secondsPerPhase
              << " s per phase (audio: 512-sample blocks at 44.1 kHz, paced in real time)\n"
              << std::left << std::setw (8) << "format" << std::setw (16) << "phase" << std::right << std::setw (11)
              << "host" << std::setw (13) << "X server" << "   busiest threads of the host\n";

    constexpr Phase phases[] { { "window closed", false, false }, { "open, idle", true, false }, { "open, playing", true, true } };

    for (const auto path : { HostPath::vst2OwnHost, HostPath::vst3Raw })
    {
        std::string error;
        auto plugin = PluginUnderTest::create (path, error);
        auto window = plugin != nullptr ? PluginWindow::create (*plugin, session, error) : nullptr;

        if (window == nullptr)
        {
            std::cerr << toString (path) << ": " << error << std::endl;
            return 1;
        }

        const auto format = path == HostPath::vst2OwnHost ? "VST 2" : "VST 3";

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

            HostAudioThread audio (*plugin);
            audio.playing = phase.playing;

            if (phase.playing)
                audio.start();

            measurePhase (format, phase, *window, secondsPerPhase, xServer);
        }

        window->close();
        window->runEventsFor (std::chrono::milliseconds (200));
    }

    return 0;
}
