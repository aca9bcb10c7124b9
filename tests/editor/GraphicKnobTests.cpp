/*
 * Tests how the knob picks one frame out of a strip picture and draws it. The synthetic strips
 * encode either the frame number or each pixel's own position in their colours, so a component
 * snapshot alone shows which frame was drawn and which part of the strip it came from. The frame
 * tests check the mapping from value to frame index, the geometry tests check how the strip is cut
 * and how a frame is scaled to the bounds, and the parameterised hover test checks when the hover
 * picture appears beneath the frame.
 */
#include "EditorTestSupport.h"
#include "GraphicKnob.h"
#include "TikkoImages.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace EditorTestSupport;

namespace
{
    /** Frame n of the synthetic strips is filled with this colour, so that a snapshot of the
        knob tells which frame it drew. */
    juce::Colour frameColour (int frame)
    {
        // Red counts up and green counts down with the frame, so every frame up to 255 gets its
        // own colour; frame 66, for example, is red 66 and green 189.
        return juce::Colour::fromRGB (static_cast<juce::uint8> (frame), static_cast<juce::uint8> (255 - frame), 77);
    }

    // Builds a strip frameSize wide and numFrames frames tall, with frame n filling rows n *
    // frameSize onwards; 128 frames of 4 pixels make a 4 by 512 strip.
    juce::Image makeEncodedVerticalStrip (int numFrames, int frameSize)
    {
        juce::Image strip (juce::Image::ARGB, frameSize, numFrames * frameSize, true);

        for (int frame = 0; frame < numFrames; ++frame)
            strip.clear ({ 0, frame * frameSize, frameSize, frameSize }, frameColour (frame));

        return strip;
    }

    /** A strip whose every pixel carries its own column (horizontal) or row (vertical) in red. */
    juce::Image makePositionStrip (int width, int height, bool horizontal)
    {
        juce::Image strip (juce::Image::ARGB, width, height, true);

        // The coordinate is cast to one byte, so the width (horizontal) or the height (vertical)
        // must stay at or below 256 for every red value to be unique; the tests use at most 200.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                strip.setPixelAt (x, y, juce::Colour::fromRGB (static_cast<juce::uint8> (horizontal ? x : y), 10, 20));

        return strip;
    }

    juce::Image snapshotOf (GraphicKnob& knob)
    {
        return knob.createComponentSnapshot (knob.getLocalBounds());
    }

    bool isFilledWith (const juce::Image& image, juce::Colour colour)
    {
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y) != colour)
                    return false;

        // Checked after the loop because an empty image passes the loop without a single pixel
        // being looked at, and it must never count as filled.
        return image.getWidth() > 0 && image.getHeight() > 0;
    }

    bool isCloseTo (juce::Colour actual, juce::Colour expected)
    {
        const auto near = [] (juce::uint8 a, juce::uint8 b) { return std::abs (static_cast<int> (a) - static_cast<int> (b)) <= 4; };

        return near (actual.getAlpha(), expected.getAlpha()) && near (actual.getRed(), expected.getRed())
            && near (actual.getGreen(), expected.getGreen()) && near (actual.getBlue(), expected.getBlue());
    }

    /** The frame a uniformly filled snapshot shows, or -1 when it isn't one frame's colour. */
    int drawnFrame (const juce::Image& snapshot, int numFrames)
    {
        // A blend of two frames or a softened edge matches no frame's colour and gives -1.
        for (int frame = 0; frame < numFrames; ++frame)
            if (isFilledWith (snapshot, frameColour (frame)))
                return frame;

        return -1;
    }

    void setPanelRange (GraphicKnob& knob)
    {
        const auto count = 26.0;
        // Twenty-six steps of 1/26 from 0 to 25/26, the range the panel gives its knob, so
        // position p has the value p/26.
        knob.setRange (0.0, (count - 1.0) / count, 1.0 / count);
    }
}

//==============================================================================
TEST (GraphicKnobFrames, EachOfThePanelsTwentySixPositionsDrawsItsFrame)
{
    // Each entry is the proportion of the range times 127, truncated: position 1 is (1/26)/(25/26)
    // = 0.04, and 0.04 * 127 = 5.08 gives frame 5; position 13 gives 0.52 * 127 = 66.04, so frame
    // 66; position 25 reaches 127.
    const int expectedFrames[] = { 0, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60,
                                   66, 71, 76, 81, 86, 91, 96, 101, 106, 111, 116, 121, 127 };

    auto strip = makeEncodedVerticalStrip (128, 4);
    GraphicKnob knob (&strip, 128, false);
    setPanelRange (knob);

    for (int position = 0; position < 26; ++position)
    {
        knob.setValue (position * (1.0 / 26.0), juce::dontSendNotification);
        EXPECT_EQ (drawnFrame (snapshotOf (knob), 128), expectedFrames[position]) << "position " << position;
    }
}

TEST (GraphicKnobFrames, TheFrameIndexIsTruncatedNotRounded)
{
    struct Case { double value; int frame; };
    // Over 0 to 1 the frame is value * 127 cut down: 0.25 gives 31.75, so 31; 0.5 gives 63.5, so
    // 63; 0.999 gives 126.87, so 126; only exactly 1.0 reaches 127.
    const Case cases[] = { { 0.0, 0 }, { 0.25, 31 }, { 0.5, 63 }, { 0.999, 126 }, { 1.0, 127 } };

    auto strip = makeEncodedVerticalStrip (128, 4);
    GraphicKnob knob (&strip, 128, false);
    knob.setRange (0.0, 1.0);

    for (const auto& c : cases)
    {
        knob.setValue (c.value, juce::dontSendNotification);
        EXPECT_EQ (drawnFrame (snapshotOf (knob), 128), c.frame) << "value " << c.value;
    }
}

TEST (GraphicKnobFrames, MinimumAndMaximumDrawTheFirstAndLastFrameOfAnyRange)
{
    auto strip = makeEncodedVerticalStrip (10, 4);
    GraphicKnob knob (&strip, 10, false);
    // A negative minimum and a step of 0.5 must not shift the ends: -3 maps to frame 0 and 7 to
    // frame 9.
    knob.setRange (-3.0, 7.0, 0.5);

    knob.setValue (-3.0, juce::dontSendNotification);
    EXPECT_EQ (drawnFrame (snapshotOf (knob), 10), 0);

    knob.setValue (7.0, juce::dontSendNotification);
    EXPECT_EQ (drawnFrame (snapshotOf (knob), 10), 9);
}

//==============================================================================
TEST (GraphicKnobGeometry, AHorizontalStripIsCutIntoFramesSideBySide)
{
    auto strip = makePositionStrip (200, 40, true);
    // Four frames side by side across 200 pixels are 50 wide each and keep the full height of 40,
    // as the bounds check confirms.
    GraphicKnob knob (&strip, 4, true);
    knob.setRange (0.0, 3.0, 1.0);

    ASSERT_EQ (knob.getBounds(), juce::Rectangle<int> (0, 0, 50, 40));

    for (int frame = 0; frame < 4; ++frame)
    {
        knob.setValue (frame, juce::dontSendNotification);
        const auto snapshot = snapshotOf (knob);

        // Red holds the strip column, so frame f must show columns 50 f to 50 f + 49; the top and
        // bottom rows are enough to rule out a vertical offset.
        for (const auto y : { 0, 39 })
            for (int x = 0; x < 50; ++x)
                ASSERT_EQ (snapshot.getPixelAt (x, y).getRed(), 50 * frame + x) << "frame " << frame << ", x " << x;
    }
}

TEST (GraphicKnobGeometry, AVerticalStripDropsTheRemainderOfItsHeight)
{
    auto strip = makePositionStrip (10, 100, false);
    GraphicKnob knob (&strip, 3, false);
    knob.setRange (0.0, 2.0, 1.0);

    // 100 rows over 3 frames give 33 rows each by integer division, so the last strip row belongs
    // to no frame.
    ASSERT_EQ (knob.getBounds(), juce::Rectangle<int> (0, 0, 10, 33));

    for (int frame = 0; frame < 3; ++frame)
    {
        knob.setValue (frame, juce::dontSendNotification);
        const auto snapshot = snapshotOf (knob);

        // Frame f must start at strip row 33 f: frame 2 shows rows 66 to 98, and row 99 never
        // appears.
        for (int y = 0; y < 33; ++y)
            for (const auto x : { 0, 9 })
                ASSERT_EQ (snapshot.getPixelAt (x, y).getRed(), 33 * frame + y) << "frame " << frame << ", y " << y;
    }
}

TEST (GraphicKnobGeometry, AStripOfOneFrameAlwaysDrawsTheWholeStrip)
{
    juce::Image strip (juce::Image::ARGB, 30, 20, true);

    // Red and green vary with the column and the row, up to 232 and 228, so any shift or scaling
    // of the single frame changes some pixel.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            strip.setPixelAt (x, y, juce::Colour::fromRGB (static_cast<juce::uint8> (8 * x), static_cast<juce::uint8> (12 * y), 200));

    for (const auto horizontal : { false, true })
    {
        GraphicKnob knob (&strip, 1, horizontal);
        knob.setRange (0.0, 1.0);
        // With a single frame, the whole strip is that frame in either orientation, whatever the
        // value.
        ASSERT_EQ (knob.getBounds(), strip.getBounds());

        for (const auto value : { 0.0, 0.5, 1.0 })
        {
            knob.setValue (value, juce::dontSendNotification);
            const auto snapshot = snapshotOf (knob);
            EXPECT_EQ (countDifferentPixels (snapshot, strip), 0)
                << (horizontal ? "horizontal" : "vertical") << ", value " << value << ": " << describeFirstDifference (snapshot, strip);
        }
    }
}

TEST (GraphicKnobGeometry, TheKnobIsOneFrameOfThePanelsStripInSize)
{
    auto strip = getEmbeddedPicture (TikkoImages::knob_strip_png, TikkoImages::knob_strip_pngSize);
    ASSERT_EQ (strip.getBounds(), juce::Rectangle<int> (0, 0, 80, 128 * 80));

    GraphicKnob knob (&strip, 128, false);

    // The knob takes one frame's size at construction, before anything sets its bounds.
    EXPECT_EQ (knob.getBounds(), juce::Rectangle<int> (0, 0, 80, 80));
}

TEST (GraphicKnobGeometry, OtherBoundsStretchTheFrameToThemInEachAxis)
{
    auto strip = makeEncodedVerticalStrip (128, 4);
    GraphicKnob knob (&strip, 128, false);
    setPanelRange (knob);
    knob.setValue (13 * (1.0 / 26.0), juce::dontSendNotification);

    for (const auto& bounds : { juce::Rectangle<int> (0, 0, 12, 8), juce::Rectangle<int> (0, 0, 5, 16) })
    {
        // One stretch is wider than tall and the other taller than wide, both from a 4 by 4 frame.
        knob.setBounds (bounds);
        const auto snapshot = snapshotOf (knob);

        EXPECT_EQ (snapshot.getBounds(), bounds);

        // The renderer may soften the last column or row of a scaled image by a few levels.
        for (int y = 0; y < bounds.getHeight(); ++y)
            for (int x = 0; x < bounds.getWidth(); ++x)
                ASSERT_TRUE (isCloseTo (snapshot.getPixelAt (x, y), frameColour (66)))
                    << bounds.toString() << " at (" << x << ", " << y << "): " << snapshot.getPixelAt (x, y).toDisplayString (true);
    }
}

//==============================================================================
namespace
{
    const auto strokeColour = juce::Colour::fromRGB (200, 30, 40);
    const auto hoverColour = juce::Colour::fromRGB (20, 180, 90);
    const auto hoverOutsideFrameColour = juce::Colour::fromRGB (250, 250, 0);

    /** Two 4 by 4 frames whose left half is transparent and right half opaque. */
    juce::Image makeHalfTransparentStrip()
    {
        juce::Image strip (juce::Image::ARGB, 4, 8, true);
        // Fills columns 2 and 3 across both frames, so each frame is transparent at x 0 and 1 and
        // opaque in the stroke colour at x 2 and 3.
        strip.clear ({ 2, 0, 2, 8 }, strokeColour);
        return strip;
    }

    /** Larger than a frame: only its top left frame-sized corner may ever show. */
    juce::Image makeHoverPicture()
    {
        juce::Image hover (juce::Image::ARGB, 8, 8, true);
        // Outside the top left 4 by 4, the hover picture has a colour that no expectation accepts,
        // so any scaling or offset of it shows up as a wrong pixel.
        hover.clear (hover.getBounds(), hoverOutsideFrameColour);
        hover.clear ({ 0, 0, 4, 4 }, hoverColour);
        return hover;
    }

    // Each value sets up one way for the hover picture to show or not. PrintTo names the values by
    // position, so its array must follow this order.
    enum class HoverSetup
    {
        pointerElsewhere,
        pointerOver,
        pointerOverWithoutHoverPicture,
        pointerOverDisabledKnob,
        pointerOverKnobInDisabledParent
    };

    struct HoverCase
    {
        HoverSetup setup;
        bool hoverDrawn;
    };

    void PrintTo (const HoverCase& c, std::ostream* os)
    {
        const char* names[] = { "pointer elsewhere", "pointer over", "pointer over, no hover picture",
                                "pointer over, knob disabled", "pointer over, parent disabled" };
        *os << names[static_cast<int> (c.setup)];
    }
}

class GraphicKnobHoverTest : public ::testing::TestWithParam<HoverCase> {};

TEST_P (GraphicKnobHoverTest, DrawsTheHoverPictureUnderTheFrameOnlyWhileEnabledAndHovered)
{
    const auto param = GetParam();

    auto strip = makeHalfTransparentStrip();
    auto hover = makeHoverPicture();

    PointerSurface surface ({ 0, 0, 40, 40 });
    GraphicKnob knob (&strip, 2, false);
    knob.setRange (0.0, 1.0);
    // The knob covers (10, 10) to (14, 14) on the surface, so the pointer at (30, 30) misses it
    // and the pointer at (11, 12) lies over it.
    knob.setTopLeftPosition (10, 10);
    surface.addAndMakeVisible (knob);

    // Only this case leaves hoverImage unset, so the knob is hovered but has nothing to draw.
    if (param.setup != HoverSetup::pointerOverWithoutHoverPicture)
        knob.hoverImage = &hover;

    if (param.setup == HoverSetup::pointerOverDisabledKnob)
        knob.setEnabled (false);

    if (param.setup == HoverSetup::pointerOverKnobInDisabledParent)
        surface.setEnabled (false);

    surface.movePointerTo (param.setup == HoverSetup::pointerElsewhere ? juce::Point<float> (30.0f, 30.0f)
                                                                       : juce::Point<float> (11.0f, 12.0f));
    // Every case but pointerElsewhere must count as hovered, the disabled ones included, so a
    // missing hover colour there comes from enablement or from the missing picture.
    ASSERT_EQ (knob.isMouseOverOrDragging (false), param.setup != HoverSetup::pointerElsewhere);

    const auto snapshot = snapshotOf (knob);

    for (int y = 0; y < 4; ++y)
    {
        for (int x = 0; x < 4; ++x)
        {
            const auto pixel = snapshot.getPixelAt (x, y);

            // The opaque half must keep the stroke colour in every case, even though the hover
            // corner is hoverColour there too; this shows that the hover picture lies beneath the
            // frame.
            if (x >= 2)
                EXPECT_EQ (pixel, strokeColour) << "(" << x << ", " << y << ")";
            else if (param.hoverDrawn)
                EXPECT_EQ (pixel, hoverColour) << "(" << x << ", " << y << ")";
            else
                EXPECT_EQ (pixel.getAlpha(), 0) << "(" << x << ", " << y << ")";
        }
    }

    // Ends with the pointer outside the surface, away from any knob.
    surface.movePointerTo ({ -5.0f, -5.0f });
}

INSTANTIATE_TEST_SUITE_P (PointerAndEnablement, GraphicKnobHoverTest,
                          ::testing::Values (HoverCase { HoverSetup::pointerElsewhere, false },
                                             HoverCase { HoverSetup::pointerOver, true },
                                             HoverCase { HoverSetup::pointerOverWithoutHoverPicture, false },
                                             HoverCase { HoverSetup::pointerOverDisabledKnob, false },
                                             HoverCase { HoverSetup::pointerOverKnobInDisabledParent, false }));
