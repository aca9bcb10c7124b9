#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

struct _XDisplay;

/** The test's own connection to the X server, apart from the plug-in's: it makes the windows a
    host gives the plug-in, takes screenshots from the server and moves the real pointer. Window
    IDs are Xlib's XIDs, kept as unsigned long so that no Xlib header leaks into the tests. */
class X11Session final
{
public:
    using WindowId = unsigned long;

    /** Connects to DISPLAY; isOpen() is false when that fails. */
    X11Session();
    ~X11Session();

    X11Session (const X11Session&) = delete;
    X11Session& operator= (const X11Session&) = delete;

    bool isOpen() const noexcept { return display != nullptr; }

    /** Whether the server has the XTest extension, which click() needs. */
    bool hasXTest() const noexcept { return xTestAvailable; }

    /** A mapped top-level window at the given place on the screen, as a host's plug-in frame. */
    WindowId createHostWindow (juce::Rectangle<int> bounds);
    void destroyWindow (WindowId);
    void resizeWindow (WindowId, int width, int height);

    std::vector<WindowId> getChildren (WindowId);

    /** The window's position in its parent and its size. */
    juce::Rectangle<int> getGeometry (WindowId);
    bool isViewable (WindowId);

    /** How many windows the server has, counted from the root down. */
    int countAllWindows();

    /** An area of the window as the server shows it, children included; a null image when the
        window can't be read (e.g. when it isn't mapped). */
    juce::Image takeScreenshot (WindowId, juce::Rectangle<int> area);

    /** A left click at a point of the window, as a user's: the pointer moves there and the button
        goes down and up, through XTest. */
    void click (WindowId, juce::Point<int> positionInWindow);

    /** Moves the pointer to the screen's bottom right corner, off every test window. */
    void movePointerAway();

    /** Waits until the server has handled every request sent so far. */
    void sync();

private:
    _XDisplay* display = nullptr;
    bool xTestAvailable = false;

    int countWindowsBelow (WindowId);
};
