/*
 * Checks the knob pictures: a strip of 128 frames, each 80 by 80 and stacked downwards, each
 * holding a faint pointer mark; and the opaque hover body. findMark reduces one frame to the
 * alpha-weighted centroid of its pixels. It reports the centroid as an angle clockwise from
 * straight up plus a distance from the frame centre at (40, 40). The tests compare these values
 * with expected positions, frame by frame. The last test also samples background.png where the
 * knob sits on the panel.
 */
#include "PictureFiles.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    constexpr int frameSize = 80;
    constexpr int frameCount = 128;
    constexpr float frameCentre = 40.0f;
    // Ceiling on the alpha of any pixel in the strip. The mark must also reach within 10 of it.
    constexpr int pointerOpacityLimit = 54;

    struct PointerMark
    {
        float angleDegrees;   // clockwise from straight up
        float radius;
        float weight;
    };

    // Where a frame's mark is: the alpha-weighted centroid of its pixels.
    PointerMark findMark (const juce::Image& strip, int frame)
    {
        // Each pixel is weighted at its centre, x + 0.5, so the centroid uses the same coordinates
        // as frameCentre. In those coordinates, 40.0 is the boundary between pixels 39 and 40.
        double sumX = 0.0, sumY = 0.0, weight = 0.0;

        for (int y = 0; y < frameSize; ++y)
        {
            for (int x = 0; x < frameSize; ++x)
            {
                // Frame n takes strip rows n times 80 up to n times 80 plus 79.
                const auto alpha = strip.getPixelAt (x, frame * frameSize + y).getAlpha();
                sumX += alpha * ((double) x + 0.5);
                sumY += alpha * ((double) y + 0.5);
                weight += alpha;
            }
        }

        // A frame with no visible pixel returns weight 0. Callers check the weight before they
        // trust the angle.
        if (weight == 0.0)
            return { 0.0f, 0.0f, 0.0f };

        const auto dx = (float) (sumX / weight) - frameCentre;
        const auto dy = (float) (sumY / weight) - frameCentre;
        // y grows downwards, so -dy points up. With dx as the first argument of atan2, 0 means
        // straight up and angles grow clockwise. For example, a mark right of the centre (dx 21,
        // dy 0) gives 90. A mark below and to the left gives about -135.
        return { juce::radiansToDegrees (std::atan2 (dx, -dy)), std::hypot (dx, dy), (float) weight };
    }

    class KnobStripTest : public ::testing::Test
    {
    protected:
        const juce::Image strip = PictureFiles::decodeEmbedded (PictureFiles::named ("knob_strip.png"));
    };

    struct ExpectedMark
    {
        int frame;
        float angleDegrees;
    };

    TEST_F (KnobStripTest, MarkStartsLowerLeftIsUprightInFrame64AndEndsLowerRight)
    {
        ASSERT_TRUE (strip.isValid());
        // The mark sweeps from -136 to 132 degrees, 268 degrees over 127 steps. That is about 2.11
        // degrees a step, which matches the 2.1 checked by the next test.
        constexpr ExpectedMark expected[] { { 0, -136.0f }, { 64, 0.0f }, { 127, 132.0f } };
        constexpr float angleTolerance = 2.5f;

        for (const auto& e : expected)
        {
            const auto mark = findMark (strip, e.frame);
            ASSERT_GT (mark.weight, 0.0f) << "frame " << e.frame << " is empty";
            EXPECT_NEAR (mark.angleDegrees, e.angleDegrees, angleTolerance) << "frame " << e.frame;
            EXPECT_NEAR (mark.radius, 21.0f, 1.5f) << "frame " << e.frame;
        }
    }

    TEST_F (KnobStripTest, EveryFrameTurnsTheMarkClockwiseByAboutTwoDegrees)
    {
        ASSERT_TRUE (strip.isValid());
        auto previous = findMark (strip, 0);

        for (int frame = 1; frame < frameCount; ++frame)
        {
            const auto mark = findMark (strip, frame);
            // The difference is taken without wrapping. That works because the sweep never passes
            // straight down, where the angle jumps between 180 and -180.
            EXPECT_NEAR (mark.angleDegrees - previous.angleDegrees, 2.1f, 0.3f) << "from frame " << frame - 1 << " to " << frame;
            EXPECT_NEAR (mark.radius, 21.0f, 1.5f) << "frame " << frame;
            // Each frame is compared with the one before it, so the tolerance applies to each step
            // and does not build up.
            previous = mark;
        }
    }

    TEST_F (KnobStripTest, MarkIsFaintLightGreyAndTheRestIsTransparent)
    {
        ASSERT_TRUE (strip.isValid());
        int maximumAlpha = 0;

        for (int y = 0; y < strip.getHeight(); ++y)
        {
            for (int x = 0; x < strip.getWidth(); ++x)
            {
                const auto colour = strip.getPixelAt (x, y);
                maximumAlpha = std::max (maximumAlpha, (int) colour.getAlpha());

                // Faint pixels carry too few bits for their colour to mean much.
                if (colour.getAlpha() >= 40)
                {
                    // ASSERT ends the test at the first pixel that fails instead of reporting
                    // thousands.
                    ASSERT_GE (std::min ({ colour.getRed(), colour.getGreen(), colour.getBlue() }), 180) << "at " << x << ", " << y;
                }

                const auto dx = (float) x + 0.5f - frameCentre;
                // Reducing the strip row modulo the frame height applies the ring test inside
                // every frame.
                const auto dy = (float) (y % frameSize) + 0.5f - frameCentre;

                // Visible pixels may lie only in the ring from radius 12 to 30 around the frame
                // centre, which contains the expected radius of 21.
                if (std::hypot (dx, dy) < 12.0f || std::hypot (dx, dy) > 30.0f)
                {
                    ASSERT_EQ (colour.getAlpha(), 0) << "away from the mark at " << x << ", " << y;
                }
            }
        }

        EXPECT_LE (maximumAlpha, pointerOpacityLimit);
        // Together the two checks hold the strongest pixel between 44 and 54.
        EXPECT_GE (maximumAlpha, pointerOpacityLimit - 10) << "the mark should be faint, not invisible";
    }

    TEST (KnobBodyPictures, HoverBodyIsAnOpaqueDiscAbout76PixelsAcrossWithClearCorners)
    {
        const auto hover = PictureFiles::decodeEmbedded (PictureFiles::named ("knob_hover.png"));
        ASSERT_TRUE (hover.isValid());

        for (int y = 0; y < frameSize; ++y)
        {
            for (int x = 0; x < frameSize; ++x)
            {
                const auto distance = std::hypot ((float) x + 0.5f - frameCentre, (float) y + 0.5f - frameCentre);
                const auto alpha = hover.getPixelAt (x, y).getAlpha();

                // Pixels within radius 37 must be opaque, and pixels beyond 39.5 clear. The
                // antialiased edge between them is not checked, which gives a disc about 76 pixels
                // across.
                if (distance < 37.0f)
                {
                    ASSERT_EQ (alpha, 255) << "at " << x << ", " << y;
                }
                else if (distance > 39.5f)
                {
                    ASSERT_EQ (alpha, 0) << "at " << x << ", " << y;
                }
            }
        }
    }

    TEST (KnobBodyPictures, HoverCapIsLighterThanTheCapInTheBackground)
    {
        const auto hover = PictureFiles::decodeEmbedded (PictureFiles::named ("knob_hover.png"));
        const auto background = PictureFiles::decodeEmbedded (PictureFiles::named ("background.png"));
        ASSERT_TRUE (hover.isValid() && background.isValid());

        // The knob's box on the panel is at (110, 73), so the two centres are the same pixel.
        const auto hoverCap = hover.getPixelAt (40, 40);
        // The frame is 80 pixels, so the knob's centre on the panel is (110 + 40, 73 + 40).
        const auto restingCap = background.getPixelAt (150, 113);

        EXPECT_NEAR (hoverCap.getRed(), 52, 4);
        EXPECT_NEAR (restingCap.getRed(), 39, 4);
        // Equal red and blue rule out a tint along that axis.
        EXPECT_EQ (hoverCap.getRed(), hoverCap.getBlue());
        EXPECT_EQ (restingCap.getRed(), restingCap.getBlue());

        // The ring around the cap is darker than the cap, in both pictures.
        EXPECT_LT (hover.getPixelAt (40, 74).getRed(), hoverCap.getRed());
        // Row 147 lies 34 below the panel centre row, just as row 74 lies 34 below row 40 in the
        // hover picture.
        EXPECT_LT (background.getPixelAt (150, 147).getRed(), restingCap.getRed());
    }
}
