#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

/** Helpers shared by the editor's component tests. Nothing here opens a window: components are
    rendered with createComponentSnapshot, and the one fake window below lives in memory only.
*/
namespace EditorTestSupport
{
    //==============================================================================
    /** Delivers every message that is already waiting on the message thread: posted command
        messages, asynchronous slider notifications, timer callbacks that are due. */
    void dispatchPendingMessages();

    /** Runs the message loop for the given time. */
    void runMessageLoopFor (int milliseconds);

    /** Runs the message loop until the condition holds or the time is up; true if it held. */
    bool runMessageLoopUntil (const std::function<bool()>& condition, int timeoutMilliseconds);

    //==============================================================================
    /** One of the embedded pictures, fetched the way the editor fetches it. */
    juce::Image getEmbeddedPicture (const void* data, int size);

    juce::Image getLampPicture (int look);

    /** A transparent image of the given size with the picture drawn into a box as a lamp draws
        it: fitted and centred, with its own colours. */
    juce::Image renderPictureWithin (const juce::Image& picture, int width, int height,
                                     juce::Rectangle<int> box);

    /** The number of pixels whose colour differs; images of different sizes differ everywhere. */
    int countDifferentPixels (const juce::Image& a, const juce::Image& b);

    /** Describes the first differing pixel, for failure messages. */
    juce::String describeFirstDifference (const juce::Image& a, const juce::Image& b);

    bool isFullyTransparent (const juce::Image& image, juce::Rectangle<int> area);

    //==============================================================================
    /** Records the repaint requests that reach a component, without painting anything.
        Installed as the component's cached image, which the component owns; the records live
        in a shared log that the test keeps.
    */
    struct RepaintLog
    {
        std::vector<juce::Rectangle<int>> areas;
        int wholeComponentRequests = 0;

        void clear()    { areas.clear(); wholeComponentRequests = 0; }
    };

    std::shared_ptr<RepaintLog> recordRepaints (juce::Component& component);

    //==============================================================================
    /** A component that sits in a window that exists only in memory, so that the framework's
        mouse source can be moved over its children without a display. */
    class PointerSurface final : public juce::Component
    {
    public:
        /** Shows itself with these bounds in its in-memory window. */
        explicit PointerSurface (juce::Rectangle<int> bounds);
        ~PointerSurface() override;

        /** Moves the main mouse (no buttons held) to a point in this component's coordinates. */
        void movePointerTo (juce::Point<float> position);

        juce::ComponentPeer* createNewPeer (int styleFlags, void* nativeWindowToAttachTo) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PointerSurface)
    };
}
