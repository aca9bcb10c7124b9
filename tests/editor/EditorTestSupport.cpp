/*
 * Test helpers for the editor. They drive the message loop by hand, load and draw the embedded
 * pictures, compare images pixel by pixel, record repaint requests through a cached component
 * image that paints nothing, and give a component an in-memory window so that mouse movement can
 * be simulated. runMessageLoopUntil drains the pending messages, then tests its condition, then
 * sleeps 1 ms before the next round; runMessageLoopFor is the same loop with a condition that
 * never holds. PointerSurface overrides createNewPeer, so its addToDesktop builds an InMemoryPeer,
 * and movePointerTo feeds mouse events through that peer.
 */
#include "EditorTestSupport.h"

#include "TikkoImages.h"

namespace juce
{
    // The framework's own step of its message loop on Linux. MessageManager::runDispatchLoopUntil
    // is compiled out of the plug-in's framework configuration (no modal loops), so the tests
    // drive the loop with the function that it is built on.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace EditorTestSupport
{
    //==============================================================================
    void dispatchPendingMessages()
    {
        // A bound on the rounds keeps a handler that keeps posting from hanging a test.
        for (int round = 0; round < 10000; ++round)
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                return;
    }

    bool runMessageLoopUntil (const std::function<bool()>& condition, int timeoutMilliseconds)
    {
        // The deadline is set on the high-resolution millisecond counter, the same clock that the
        // loop checks below.
        const auto endTime = juce::Time::getMillisecondCounterHiRes() + timeoutMilliseconds;

        for (;;)
        {
            dispatchPendingMessages();

            // The condition is tested before the deadline, so it gets at least one test even with
            // a timeout of 0.
            if (condition())
                return true;

            if (juce::Time::getMillisecondCounterHiRes() >= endTime)
                return false;

            // The 1 ms sleep keeps the loop from spinning while it waits for timers to come due.
            juce::Thread::sleep (1);
        }
    }

    void runMessageLoopFor (int milliseconds)
    {
        // Because the condition never holds, the loop delivers messages until the time is up and
        // then returns false, which is ignored.
        runMessageLoopUntil ([] { return false; }, milliseconds);
    }

    //==============================================================================
    juce::Image getEmbeddedPicture (const void* data, int size)
    {
        // Going through the image cache fetches the picture the same way the editor does, so a
        // test compares against the same decoded image.
        return juce::ImageCache::getFromMemory (data, size);
    }

    juce::Image getLampPicture (int look)
    {
        // Looks 1 to 4 pick a coloured lamp; any other value, 0 and negatives included, gives the
        // unlit lamp.
        switch (look)
        {
            case 1:  return getEmbeddedPicture (TikkoImages::led_light_blue_png, TikkoImages::led_light_blue_pngSize);
            case 2:  return getEmbeddedPicture (TikkoImages::led_green_png, TikkoImages::led_green_pngSize);
            case 3:  return getEmbeddedPicture (TikkoImages::led_amber_png, TikkoImages::led_amber_pngSize);
            case 4:  return getEmbeddedPicture (TikkoImages::led_red_png, TikkoImages::led_red_pngSize);
            default: return getEmbeddedPicture (TikkoImages::led_off_png, TikkoImages::led_off_pngSize);
        }
    }

    juce::Image renderPictureWithin (const juce::Image& picture, int width, int height, juce::Rectangle<int> box)
    {
        // The last argument clears the image, so the pixels outside the drawn picture stay fully
        // transparent.
        juce::Image result (juce::Image::ARGB, width, height, true);
        juce::Graphics g (result);
        // The final false draws the picture in its own colours instead of filling its alpha
        // channel with the current colour.
        g.drawImageWithin (picture, box.getX(), box.getY(), box.getWidth(), box.getHeight(),
                           juce::RectanglePlacement::centred, false);
        return result;
    }

    int countDifferentPixels (const juce::Image& a, const juce::Image& b)
    {
        // A size mismatch returns the larger pixel count, or 1 when both images are empty, so
        // different sizes never read as equal: 10x10 against 0x0 gives 100.
        if (a.getBounds() != b.getBounds())
            return juce::jmax (a.getWidth() * a.getHeight(), b.getWidth() * b.getHeight(), 1);

        int count = 0;

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y).getARGB() != b.getPixelAt (x, y).getARGB())
                    ++count;

        return count;
    }

    juce::String describeFirstDifference (const juce::Image& a, const juce::Image& b)
    {
        if (a.getBounds() != b.getBounds())
            return "sizes differ: " + a.getBounds().toString() + " against " + b.getBounds().toString();

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y).getARGB() != b.getPixelAt (x, y).getARGB())
                    return "first difference at (" + juce::String (x) + ", " + juce::String (y) + "): "
                         + a.getPixelAt (x, y).toDisplayString (true) + " against "
                         + b.getPixelAt (x, y).toDisplayString (true);

        // This is reached only when the sizes match and every pixel is identical.
        return "no difference";
    }

    bool isFullyTransparent (const juce::Image& image, juce::Rectangle<int> area)
    {
        // An empty area has no pixels to test, so it counts as transparent.
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (image.getPixelAt (x, y).getAlpha() != 0)
                    return false;

        return true;
    }

    //==============================================================================
    namespace
    {
        // Whole-component repaints reach invalidateAll and partial ones reach invalidate; each
        // request is counted or its area stored in the shared log, and paint draws nothing.
        class RepaintRecorder final : public juce::CachedComponentImage
        {
        public:
            explicit RepaintRecorder (std::shared_ptr<RepaintLog> logToUse)
                : log (std::move (logToUse))
            {
            }

            void paint (juce::Graphics&) override {}

            bool invalidateAll() override
            {
                ++log->wholeComponentRequests;
                return true;
            }

            bool invalidate (const juce::Rectangle<int>& area) override
            {
                log->areas.push_back (area);
                return true;
            }

            void releaseResources() override {}

        private:
            // The log is shared with the test, so the records outlive the component, which owns
            // this recorder.
            std::shared_ptr<RepaintLog> log;
        };

        /** A window that exists only in memory: it draws nothing, and the mouse events that the
            tests hand it are all it ever receives. */
        class InMemoryPeer final : public juce::ComponentPeer
        {
        public:
            InMemoryPeer (juce::Component& owner, int windowStyleFlags)
                : juce::ComponentPeer (owner, windowStyleFlags)
            {
            }

            void* getNativeHandle() const override                                      { return nullptr; }
            void setVisible (bool) override                                             {}
            void setTitle (const juce::String&) override                                {}
            // Bounds are only stored; the coordinate conversions and contains use them, so a peer
            // at (10, 20) maps the local point (1, 1) to (11, 21).
            void setBounds (const juce::Rectangle<int>& newBounds, bool) override       { bounds = newBounds; }
            juce::Rectangle<int> getBounds() const override                             { return bounds; }

            using juce::ComponentPeer::globalToLocal;
            using juce::ComponentPeer::localToGlobal;
            juce::Point<float> localToGlobal (juce::Point<float> p) override            { return p + bounds.getPosition().toFloat(); }
            juce::Point<float> globalToLocal (juce::Point<float> p) override            { return p - bounds.getPosition().toFloat(); }

            void setMinimised (bool) override                                           {}
            bool isMinimised() const override                                           { return false; }
            void setFullScreen (bool) override                                          {}
            bool isFullScreen() const override                                          { return false; }
            void setIcon (const juce::Image&) override                                  {}
            // The test is made in peer-local coordinates, hence the zero origin.
            bool contains (juce::Point<int> p, bool) const override                     { return bounds.withZeroOrigin().contains (p); }
            OptionalBorderSize getFrameSizeIfPresent() const override                   { return {}; }
            juce::BorderSize<int> getFrameSize() const override                         { return {}; }
            bool setAlwaysOnTop (bool) override                                         { return false; }
            void toFront (bool) override                                                {}
            void toBehind (juce::ComponentPeer*) override                               {}
            bool isFocused() const override                                             { return false; }
            void grabFocus() override                                                   {}
            void repaint (const juce::Rectangle<int>&) override                         {}
            void performAnyPendingRepaintsNow() override                                {}
            void setAlpha (float) override                                              {}
            juce::StringArray getAvailableRenderingEngines() override                   { return {}; }

        private:
            void textInputRequired (juce::Point<int>, juce::TextInputTarget&) override  {}

            juce::Rectangle<int> bounds;
        };
    }

    std::shared_ptr<RepaintLog> recordRepaints (juce::Component& component)
    {
        auto log = std::make_shared<RepaintLog>();
        // The component takes ownership of the recorder, and the caller keeps the records through
        // the returned log.
        component.setCachedComponentImage (new RepaintRecorder (log));
        return log;
    }

    //==============================================================================
    PointerSurface::PointerSurface (juce::Rectangle<int> bounds)
    {
        // Bounds and visibility are set before addToDesktop, which makes the peer through
        // createNewPeer and sizes it from these bounds.
        setBounds (bounds);
        setVisible (true);
        addToDesktop (0);
    }

    PointerSurface::~PointerSurface()
    {
        // The component is taken off the desktop, which releases its in-memory peer, before the
        // component itself goes.
        removeFromDesktop();
    }

    void PointerSurface::movePointerTo (juce::Point<float> position)
    {
        // Without a peer the call does nothing. The peer takes positions relative to itself, and
        // for this top-level component those are its own coordinates.
        if (auto* peer = getPeer())
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, juce::ModifierKeys(),
                                    juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                    juce::Time::currentTimeMillis());
    }

    juce::ComponentPeer* PointerSurface::createNewPeer (int styleFlags, void*)
    {
        return new InMemoryPeer (*this, styleFlags);
    }
}
