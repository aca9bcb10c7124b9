/*
 * Opens a second Xlib connection to the display the tests run on, with an error handler that
 * ignores errors, and uses it to create the frame windows a host would give the plug-in, read the
 * window tree and geometry, read window pixels into juce images, and fake pointer input through
 * XTest. Most calls that change the server end in XSync, so the server has acted before the test
 * looks at the result. Only the constructor checks the connection: every other method uses display
 * as it is, so callers check isOpen() first.
 */
#include "X11Session.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace
{
    // Xlib's default handler ends the program on any error, such as a screenshot of a window
    // that has just gone; the tests see those as null images instead. (The plug-in's framework
    // puts a handler of its own in place while its display is open, which ignores them too.)
    int ignoreError (Display*, XErrorEvent*)
    {
        // Returning lets the failed request show up as an ordinary failed result to its caller,
        // such as a null XImage from XGetImage.
        return 0;
    }

    /** The position of a colour channel in a pixel, from the visual's mask. */
    int shiftForMask (unsigned long mask)
    {
        // Counts the zero bits below the mask's lowest set bit: a mask of 0xff00 gives 8. The mask
        // != 0 guard stops the loop on an empty mask, which gives 0.
        int shift = 0;

        while (mask != 0 && (mask & 1) == 0)
        {
            mask >>= 1;
            ++shift;
        }

        return shift;
    }
}

X11Session::X11Session()
{
    // The plug-in's framework uses Xlib from several threads.
    XInitThreads();
    // The handler is process-wide in Xlib, not tied to this connection, so it is installed before
    // the connection opens.
    XSetErrorHandler (ignoreError);
    display = XOpenDisplay (nullptr);

    if (display == nullptr)
        return;

    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    // click() and movePointerAway() call XTest without checking this flag; the fixture checks
    // hasXTest() before using them.
    xTestAvailable = XTestQueryExtension (display, &eventBase, &errorBase, &major, &minor) != 0;
}

X11Session::~X11Session()
{
    if (display != nullptr)
        XCloseDisplay (display);
}

X11Session::WindowId X11Session::createHostWindow (juce::Rectangle<int> bounds)
{
    const auto screen = DefaultScreen (display);

    XSetWindowAttributes attributes {};
    attributes.background_pixel = BlackPixel (display, screen);
    // A host's frame stays where it is put: no window manager runs, so nothing moves it.
    attributes.override_redirect = True;

    // Border 0 and a null visual, so depth and visual come from the root window. Only the
    // background and override-redirect attributes are applied, as the value mask says.
    const auto window = XCreateWindow (display, RootWindow (display, screen), bounds.getX(), bounds.getY(),
                                       static_cast<unsigned int> (bounds.getWidth()), static_cast<unsigned int> (bounds.getHeight()),
                                       0, CopyFromParent, InputOutput, nullptr,
                                       CWBackPixel | CWOverrideRedirect, &attributes);
    XMapWindow (display, window);
    // The window is mapped on the server before its id goes to a plug-in that attaches to it over
    // its own connection.
    XSync (display, False);
    return window;
}

void X11Session::destroyWindow (WindowId window)
{
    XDestroyWindow (display, window);
    XSync (display, False);
}

void X11Session::resizeWindow (WindowId window, int width, int height)
{
    XResizeWindow (display, window, static_cast<unsigned int> (width), static_cast<unsigned int> (height));
    XSync (display, False);
}

std::vector<X11Session::WindowId> X11Session::getChildren (WindowId window)
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;

    // A zero status, for example for a window already destroyed, gives an empty list.
    if (XQueryTree (display, window, &root, &parent, &children, &count) == 0)
        return {};

    // The ids are copied out first, because Xlib owns the array and it has to be freed.
    std::vector<WindowId> result (children, children + count);

    if (children != nullptr)
        XFree (children);

    return result;
}

juce::Rectangle<int> X11Session::getGeometry (WindowId window)
{
    Window root = 0;
    int x = 0, y = 0;
    unsigned int width = 0, height = 0, border = 0, depth = 0;

    // x and y are relative to the parent window. Failure gives an empty rectangle, which no 300 by
    // 200 check can match.
    if (XGetGeometry (display, window, &root, &x, &y, &width, &height, &border, &depth) == 0)
        return {};

    return { x, y, static_cast<int> (width), static_cast<int> (height) };
}

bool X11Session::isViewable (WindowId window)
{
    XWindowAttributes attributes {};
    // IsViewable needs the window and all its ancestors to be mapped, not just the window itself.
    return XGetWindowAttributes (display, window, &attributes) != 0 && attributes.map_state == IsViewable;
}

int X11Session::countAllWindows()
{
    return countWindowsBelow (DefaultRootWindow (display));
}

int X11Session::countWindowsBelow (WindowId window)
{
    int count = 0;

    // Each child counts itself plus its whole subtree. The starting window is not counted.
    for (const auto child : getChildren (window))
        count += 1 + countWindowsBelow (child);

    return count;
}

juce::Image X11Session::takeScreenshot (WindowId window, juce::Rectangle<int> area)
{
    auto* image = XGetImage (display, window, area.getX(), area.getY(),
                             static_cast<unsigned int> (area.getWidth()), static_cast<unsigned int> (area.getHeight()),
                             AllPlanes, ZPixmap);

    if (image == nullptr)
        return {};

    // With a 24-bit TrueColor mask such as 0xff0000 for red, the shift is 16, so the pixel
    // 0x336699 gives red 0x33, green 0x66 and blue 0x99.
    const auto redShift = shiftForMask (image->red_mask);
    const auto greenShift = shiftForMask (image->green_mask);
    const auto blueShift = shiftForMask (image->blue_mask);

    // The image is not cleared, because the loops below write every pixel.
    juce::Image result (juce::Image::RGB, area.getWidth(), area.getHeight(), false);

    for (int y = 0; y < area.getHeight(); ++y)
    {
        for (int x = 0; x < area.getWidth(); ++x)
        {
            const auto pixel = XGetPixel (image, x, y);
            result.setPixelAt (x, y, juce::Colour (static_cast<juce::uint8> ((pixel & image->red_mask) >> redShift),
                                                   static_cast<juce::uint8> ((pixel & image->green_mask) >> greenShift),
                                                   static_cast<juce::uint8> ((pixel & image->blue_mask) >> blueShift)));
        }
    }

    XDestroyImage (image);
    return result;
}

void X11Session::click (WindowId window, juce::Point<int> positionInWindow)
{
    int rootX = 0, rootY = 0;
    Window child = 0;
    // XTest motion takes screen coordinates, so the point in the window is converted to root
    // coordinates first.
    XTranslateCoordinates (display, window, DefaultRootWindow (display), positionInWindow.x, positionInWindow.y,
                           &rootX, &rootY, &child);

    XTestFakeMotionEvent (display, DefaultScreen (display), rootX, rootY, CurrentTime);
    // The press and release go straight after the move. The XSync below sends all three before
    // click returns.
    XTestFakeButtonEvent (display, Button1, True, CurrentTime);
    XTestFakeButtonEvent (display, Button1, False, CurrentTime);
    XSync (display, False);
}

void X11Session::movePointerAway()
{
    const auto screen = DefaultScreen (display);
    // On the 1024x768 screen XvfbServer asks for, this is (1023, 767).
    XTestFakeMotionEvent (display, screen, DisplayWidth (display, screen) - 1, DisplayHeight (display, screen) - 1, CurrentTime);
    XSync (display, False);
}

void X11Session::sync()
{
    XSync (display, False);
}
