/*
 * Plays the host's side of a VST 3 editor on Linux: IPlugFrame for resize requests and IRunLoop,
 * through which the plug-in registers file descriptors and timers. Registrations only go into
 * eventHandlers and timers; nothing runs until a test calls runFor, which repeats runOnce until
 * its deadline. Each runOnce polls the registered descriptors until the deadline or the earliest
 * timer, calls the handlers whose descriptor is ready, then fires the timers that are due. Because
 * callbacks may change the registrations, both steps work on snapshots and check membership again
 * before each call.
 */
#include "Vst3HostFrame.h"

#include <poll.h>

#include <algorithm>

using namespace Steinberg;

Vst3HostFrame::Vst3HostFrame (X11Session& sessionToUse, X11Session::WindowId window)
    : session (sessionToUse), hostWindow (window)
{
}

Vst3HostFrame::~Vst3HostFrame() = default;

tresult PLUGIN_API Vst3HostFrame::queryInterface (const TUID requested, void** obj)
{
    // Plug-ins ask their frame for IRunLoop to have their descriptors and timers served; answering
    // here lets them register with this frame.
    if (FUnknownPrivate::iidEqual (requested, Linux::IRunLoop::iid))
    {
        *obj = static_cast<Linux::IRunLoop*> (this);
        return kResultOk;
    }

    if (FUnknownPrivate::iidEqual (requested, IPlugFrame::iid) || FUnknownPrivate::iidEqual (requested, FUnknown::iid))
    {
        *obj = static_cast<IPlugFrame*> (this);
        return kResultOk;
    }

    *obj = nullptr;
    return kNoInterface;
}

tresult PLUGIN_API Vst3HostFrame::resizeView (IPlugView* view, ViewRect* newSize)
{
    if (view == nullptr || newSize == nullptr)
        return kInvalidArgument;

    // Counted before the resize, so tests see every request even when the view refuses the new
    // size.
    ++resizeRequests;

    // As hosts do: the frame takes the size first, then tells the view the size it got.
    session.resizeWindow (hostWindow, newSize->getWidth(), newSize->getHeight());
    return view->onSize (newSize);
}

tresult PLUGIN_API Vst3HostFrame::registerEventHandler (Linux::IEventHandler* handler, Linux::FileDescriptor fd)
{
    if (handler == nullptr)
        return kInvalidArgument;

    // Duplicates are kept; unregisterEventHandler removes every entry of the handler, whatever its
    // descriptor.
    eventHandlers.push_back ({ handler, fd });
    return kResultTrue;
}

tresult PLUGIN_API Vst3HostFrame::unregisterEventHandler (Linux::IEventHandler* handler)
{
    if (handler == nullptr)
        return kInvalidArgument;

    eventHandlers.erase (std::remove_if (eventHandlers.begin(), eventHandlers.end(),
                                         [handler] (const EventHandler& entry) { return entry.handler == handler; }),
                         eventHandlers.end());
    return kResultTrue;
}

tresult PLUGIN_API Vst3HostFrame::registerTimer (Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds)
{
    // A zero interval would make the timer due on every pass, so it is refused.
    if (handler == nullptr || milliseconds == 0)
        return kInvalidArgument;

    const std::chrono::milliseconds interval (milliseconds);
    // The first call comes one interval after registration.
    timers.push_back ({ handler, interval, Clock::now() + interval });
    return kResultTrue;
}

tresult PLUGIN_API Vst3HostFrame::unregisterTimer (Linux::ITimerHandler* handler)
{
    // Only the first entry of the handler is removed.
    const auto found = std::find_if (timers.begin(), timers.end(), [handler] (const Timer& timer) { return timer.handler == handler; });

    if (found == timers.end())
        return kInvalidArgument;

    timers.erase (found);
    return kResultTrue;
}

//==============================================================================
void Vst3HostFrame::runFor (std::chrono::milliseconds duration)
{
    const auto deadline = Clock::now() + duration;

    // The do-while makes at least one pass, so even a zero duration delivers ready events and due
    // timers.
    do
        runOnce (deadline);
    while (Clock::now() < deadline);
}

bool Vst3HostFrame::isRegistered (const EventHandler& entry) const
{
    return std::any_of (eventHandlers.begin(), eventHandlers.end(), [&entry] (const EventHandler& other)
                        { return other.handler == entry.handler && other.fd == entry.fd; });
}

void Vst3HostFrame::runOnce (Clock::time_point deadline)
{
    // The wait ends at the deadline or the earliest timer, whichever comes first: with the
    // deadline 100 ms away and a timer due in 16 ms, poll waits 16 ms.
    auto wakeUp = deadline;

    for (const auto& timer : timers)
        wakeUp = std::min (wakeUp, timer.due);

    // Handlers may register and unregister others while they run, so the loop works on copies
    // and calls only those still registered.
    const auto handlers = eventHandlers;
    std::vector<pollfd> requests;

    for (const auto& entry : handlers)
        requests.push_back ({ entry.fd, POLLIN, 0 });

    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds> (wakeUp - Clock::now()).count();
    // An overdue timer gives a negative wait, clamped to 0 so poll returns at once; with no
    // handlers poll only sleeps.
    poll (requests.data(), requests.size(), static_cast<int> (std::max<decltype (wait)> (wait, 0)));

    for (size_t i = 0; i < requests.size(); ++i)
        if ((requests[i].revents & (POLLIN | POLLHUP | POLLERR)) != 0 && isRegistered (handlers[i]))
            handlers[i].handler->onFDIsSet (handlers[i].fd);

    const auto now = Clock::now();
    std::vector<Linux::ITimerHandler*> due;

    for (auto& timer : timers)
    {
        if (timer.due <= now)
        {
            due.push_back (timer.handler);
            // Rescheduled from now, not from the old due time, so a late timer fires once per pass
            // instead of catching up.
            timer.due = now + timer.interval;
        }
    }

    // A timer unregistered by an earlier onTimer in this pass is skipped.
    for (auto* handler : due)
        if (std::any_of (timers.begin(), timers.end(), [handler] (const Timer& timer) { return timer.handler == handler; }))
            handler->onTimer();
}
