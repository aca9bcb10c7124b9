#pragma once

#include "PluginUnderTest.h"
#include "Vst2Host.h"
#include "Vst3HostFrame.h"
#include "X11Session.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

/** The window that a host opens for a plug-in instance: a window of the host's own (the frame)
    on the test's X connection, with the plug-in's window opened inside it through the format's
    own calls. The user-interface calls and the event loop run on the thread that drives this
    object, as on a host's user-interface thread. */
class PluginWindow
{
public:
    virtual ~PluginWindow();

    /** A window for the instance of a path with its own host (VST 2 or raw VST 3), nullptr with the
        reason for any other. */
    static std::unique_ptr<PluginWindow> create (PluginUnderTest& plugin, X11Session& session, std::string& error);

    /** Opens the plug-in's window in the host's frame, as the format's hosts do. */
    virtual bool open (std::string& error) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    /** Gives the plug-in's user interface time to run, as the host's event loop does: a VST 3
        host's run loop, a VST 2 host's idle calls. */
    virtual void runEventsFor (std::chrono::milliseconds duration) = 0;

    /** Runs events until the condition holds, checking it every few milliseconds; false when
        the time is up first. */
    bool runEventsUntil (const std::function<bool()>& condition, std::chrono::milliseconds timeout);

    X11Session::WindowId getHostWindow() const noexcept { return hostWindow; }

    /** The plug-in's own X window inside the host's frame, or 0 when there is none. */
    X11Session::WindowId findPluginWindow();

    /** The top left 300 by 200 pixels of the frame as the X server shows them. */
    juce::Image takeScreenshot();

protected:
    explicit PluginWindow (X11Session& session);

    X11Session& session;
    X11Session::WindowId hostWindow = 0;
};

//==============================================================================
/** A VST 2 host's window: effEditGetRect, effEditOpen with the frame's X window ID, effEditIdle
    while events run, effEditClose. */
class Vst2PluginWindow final : public PluginWindow
{
public:
    Vst2PluginWindow (Vst2Instance& instance, X11Session& session);
    ~Vst2PluginWindow() override;

    bool open (std::string& error) override;
    void close() override;
    bool isOpen() const override { return opened; }
    void runEventsFor (std::chrono::milliseconds duration) override;

    /** What effEditGetRect gave before the last opening. */
    ERect getEditorRect() const noexcept { return editorRect; }

    /** The interval of a host's idle calls. */
    static constexpr std::chrono::milliseconds idleInterval { 20 };

private:
    Vst2Instance& instance;
    ERect editorRect {};
    bool opened = false;
    std::chrono::steady_clock::time_point lastIdle;
};

//==============================================================================
/** A VST 3 host's window: IEditController::createView ("editor"), the X11 platform type, the
    frame with its run loop, attached() to the frame's X window, removed() and release. */
class Vst3PluginWindow final : public PluginWindow
{
public:
    Vst3PluginWindow (Vst3RawInstance& instance, X11Session& session);
    ~Vst3PluginWindow() override;

    bool open (std::string& error) override;
    void close() override;
    bool isOpen() const override { return view != nullptr; }
    void runEventsFor (std::chrono::milliseconds duration) override;

    /** The open view, or nullptr. */
    Steinberg::IPlugView* getView() const noexcept { return view; }
    Vst3HostFrame& getFrame() noexcept             { return frame; }

private:
    Vst3RawInstance& instance;
    Vst3HostFrame frame;
    Steinberg::IPlugView* view = nullptr;
};
