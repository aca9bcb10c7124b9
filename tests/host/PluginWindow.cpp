/*
 * Hosts a plug-in's editor inside an X window owned by the test. The base class creates and
 * destroys the frame window, picks the VST 2 or VST 3 variant from the instance's own host, polls
 * conditions between runs of events and reads the frame's pixels. Each variant opens, closes and
 * drives its editor through its format's calls. Each destructor closes an open editor before the
 * base destructor destroys the frame window, so the editor never outlives the window it sits in.
 */
#include "PluginWindow.h"

#include "ExpectedPanel.h"
#include "Vst2Host.h"
#include "Vst3RawHost.h"

#include <thread>

namespace
{
    // Where the frame stands on the 1024 by 768 screen; only its own pixels are ever read.
    const juce::Rectangle<int> frameBounds { 100, 100, ExpectedPanel::width, ExpectedPanel::height };

    // How long each run of events lasts between two checks of the condition in runEventsUntil.
    constexpr std::chrono::milliseconds conditionInterval { 5 };
}

PluginWindow::PluginWindow (X11Session& sessionToUse)
    : session (sessionToUse),
      hostWindow (session.createHostWindow (frameBounds))
{
}

PluginWindow::~PluginWindow()
{
    session.destroyWindow (hostWindow);
}

std::unique_ptr<PluginWindow> PluginWindow::create (PluginUnderTest& plugin, X11Session& session, std::string& error)
{
    // The first host the instance offers decides which window type is built.
    if (auto* vst2 = plugin.getVst2Instance())
        return std::make_unique<Vst2PluginWindow> (*vst2, session);

    if (auto* vst3 = plugin.getVst3RawInstance())
        return std::make_unique<Vst3PluginWindow> (*vst3, session);

    error = "this host path has no window of its own";
    return nullptr;
}

bool PluginWindow::runEventsUntil (const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;

    // The condition is checked before any events run, so one that already holds returns at once. A
    // timeout can overrun by up to one interval.
    while (! condition())
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;

        runEventsFor (conditionInterval);
    }

    return true;
}

X11Session::WindowId PluginWindow::findPluginWindow()
{
    const auto children = session.getChildren (hostWindow);
    // Only the first child is taken as the plug-in's window; the result is 0 when the editor
    // created none.
    return children.empty() ? 0 : children.front();
}

juce::Image PluginWindow::takeScreenshot()
{
    // Reads from the frame's origin at the panel's size, whatever size the frame currently has.
    return session.takeScreenshot (hostWindow, { 0, 0, ExpectedPanel::width, ExpectedPanel::height });
}

//==============================================================================
Vst2PluginWindow::Vst2PluginWindow (Vst2Instance& instanceToUse, X11Session& sessionToUse)
    : PluginWindow (sessionToUse), instance (instanceToUse)
{
}

Vst2PluginWindow::~Vst2PluginWindow()
{
    close();
}

bool Vst2PluginWindow::open (std::string& error)
{
    ERect* rect = nullptr;
    // The plug-in writes a pointer to its rectangle through the last argument; the pointer stays
    // null if it gives none.
    instance.dispatch (effEditGetRect, 0, 0, &rect);

    if (rect == nullptr)
    {
        error = "effEditGetRect gave no rectangle";
        return false;
    }

    // Hosts size their frame to the editor before they open it.
    editorRect = *rect;
    // Width and height come from the rectangle's edges; for example, left 0 and right 300 give a
    // width of 300.
    session.resizeWindow (hostWindow, editorRect.right - editorRect.left, editorRect.bottom - editorRect.top);

    // The frame's X window ID travels in the pointer argument.
    instance.dispatch (effEditOpen, 0, 0, reinterpret_cast<void*> (hostWindow));
    opened = true;
    return true;
}

void Vst2PluginWindow::close()
{
    // Repeated calls do nothing, so the destructor can call close even after a test has already
    // closed the editor.
    if (! opened)
        return;

    instance.dispatch (effEditClose);
    opened = false;
}

void Vst2PluginWindow::runEventsFor (std::chrono::milliseconds duration)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + duration;

    // The plug-in runs a message thread of its own and takes the host's thread over only
    // during the editor calls, so idling at the host's pace is all a host has to do.
    for (auto now = Clock::now(); now < deadline; now = Clock::now())
    {
        // With no editor open there is nothing to idle, so the rest of the time simply passes.
        if (! opened)
        {
            std::this_thread::sleep_until (deadline);
            return;
        }

        // Idles at most once per idleInterval. The first pass idles at once, because lastIdle
        // starts at the clock's epoch.
        if (now - lastIdle >= idleInterval)
        {
            instance.dispatch (effEditIdle);
            lastIdle = now;
        }

        // Sleeps until the next idle or the deadline, whichever comes first, so a 50 ms run with a
        // 20 ms interval idles at 0, 20 and 40 ms.
        std::this_thread::sleep_until (std::min (deadline, lastIdle + idleInterval));
    }
}

//==============================================================================
Vst3PluginWindow::Vst3PluginWindow (Vst3RawInstance& instanceToUse, X11Session& sessionToUse)
    : PluginWindow (sessionToUse), instance (instanceToUse), frame (sessionToUse, hostWindow)
{
}

Vst3PluginWindow::~Vst3PluginWindow()
{
    close();
}

bool Vst3PluginWindow::open (std::string& error)
{
    using namespace Steinberg;

    // The returned view is held until close or a failed open releases it.
    view = instance.getController()->createView (Vst::ViewType::kEditor);

    if (view == nullptr)
    {
        error = "createView (\"editor\") gave no view";
        return false;
    }

    if (view->isPlatformTypeSupported (kPlatformTypeX11EmbedWindowID) != kResultTrue)
    {
        error = "the view doesn't support X11EmbedWindowID";
        // Resetting the view to nullptr keeps isOpen false and makes a later close do nothing.
        view->release();
        view = nullptr;
        return false;
    }

    // Hosts hand the view its frame first: the plug-in finds the run loop through it.
    view->setFrame (&frame);

    ViewRect size {};

    if (view->getSize (&size) == kResultTrue)
        session.resizeWindow (hostWindow, size.getWidth(), size.getHeight());

    if (view->attached (reinterpret_cast<void*> (hostWindow), kPlatformTypeX11EmbedWindowID) != kResultTrue)
    {
        error = "attached() refused the frame's window";
        // The frame is detached before release, so the view keeps no pointer to it.
        view->setFrame (nullptr);
        view->release();
        view = nullptr;
        return false;
    }

    return true;
}

void Vst3PluginWindow::close()
{
    if (view == nullptr)
        return;

    // Teardown reverses open: removed, then setFrame with nullptr, then release.
    view->removed();
    view->setFrame (nullptr);
    view->release();
    view = nullptr;
}

void Vst3PluginWindow::runEventsFor (std::chrono::milliseconds duration)
{
    // Events run through the frame's run loop, which the view was handed through setFrame.
    frame.runFor (duration);
}
