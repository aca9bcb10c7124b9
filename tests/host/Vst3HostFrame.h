#pragma once

#include "X11Session.h"

#include <pluginterfaces/gui/iplugview.h>

#include <chrono>
#include <functional>
#include <vector>

/** What a VST 3 host on Linux gives a plug-in view: the frame it sits in (IPlugFrame, which
    resizes the host's window) and the host's run loop (IRunLoop), on which the plug-in registers
    its file descriptors and timers. The loop runs only while the test calls runFor() or
    runUntil(), on the calling thread, which so becomes the plug-in's user-interface thread. */
class Vst3HostFrame final : public Steinberg::IPlugFrame,
                            public Steinberg::Linux::IRunLoop
{
public:
    Vst3HostFrame (X11Session& session, X11Session::WindowId hostWindow);
    ~Vst3HostFrame();

    Vst3HostFrame (const Vst3HostFrame&) = delete;
    Vst3HostFrame& operator= (const Vst3HostFrame&) = delete;

    // The frame lives in the test, so reference counting never deletes it.
    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID requested, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override  { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    Steinberg::tresult PLUGIN_API resizeView (Steinberg::IPlugView* view, Steinberg::ViewRect* newSize) override;

    Steinberg::tresult PLUGIN_API registerEventHandler (Steinberg::Linux::IEventHandler* handler,
                                                        Steinberg::Linux::FileDescriptor fd) override;
    Steinberg::tresult PLUGIN_API unregisterEventHandler (Steinberg::Linux::IEventHandler* handler) override;
    Steinberg::tresult PLUGIN_API registerTimer (Steinberg::Linux::ITimerHandler* handler,
                                                 Steinberg::Linux::TimerInterval milliseconds) override;
    Steinberg::tresult PLUGIN_API unregisterTimer (Steinberg::Linux::ITimerHandler* handler) override;

    /** Polls the registered descriptors, calling their handlers when readable, and fires the
        timers that are due, for the given time. */
    void runFor (std::chrono::milliseconds duration);

    size_t getNumEventHandlers() const noexcept { return eventHandlers.size(); }
    size_t getNumTimers() const noexcept        { return timers.size(); }
    int getNumResizeRequests() const noexcept   { return resizeRequests; }

private:
    using Clock = std::chrono::steady_clock;

    struct EventHandler
    {
        Steinberg::Linux::IEventHandler* handler;
        Steinberg::Linux::FileDescriptor fd;
    };

    struct Timer
    {
        Steinberg::Linux::ITimerHandler* handler;
        std::chrono::milliseconds interval;
        Clock::time_point due;
    };

    void runOnce (Clock::time_point deadline);
    bool isRegistered (const EventHandler&) const;

    X11Session& session;
    X11Session::WindowId hostWindow;
    std::vector<EventHandler> eventHandlers;
    std::vector<Timer> timers;
    int resizeRequests = 0;
};
