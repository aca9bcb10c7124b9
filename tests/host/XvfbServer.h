#pragma once

#include <string>
#include <sys/types.h>

/** An X server of the test program's own: Xvfb on the first free display number from a point
    that depends on the process ID, so that parallel runs find different ones, and stopped again
    on destruction.

    The numbers start at 100: a program without DISPLAY whose framework falls back to ":0" (as
    JUCE does) must never reach one of these servers, which go away when their test ends. */
class XvfbServer final
{
public:
    XvfbServer() = default;
    ~XvfbServer();

    XvfbServer (const XvfbServer&) = delete;
    XvfbServer& operator= (const XvfbServer&) = delete;

    /** Starts Xvfb with one 1024x768 screen of 24-bit colour, without TCP, and waits until it
        reports that it is ready. False, with the reason in getError(), when it can't be started. */
    bool start (int timeoutMilliseconds = 20000);

    /** The DISPLAY value for the server, e.g. ":1". */
    const std::string& getDisplayName() const noexcept { return displayName; }
    const std::string& getError() const noexcept       { return error; }
    pid_t getProcessId() const noexcept                { return pid; }

    void stop();

private:
    enum class Outcome { ready, displayTaken, failed };

    Outcome startOnDisplay (int displayNumber, int timeoutMilliseconds);

    pid_t pid = -1;
    std::string displayName, error;
};
