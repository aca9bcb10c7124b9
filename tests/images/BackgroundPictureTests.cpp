/*
 * Checks the decoded 300 by 200 background picture pixel by pixel: its overall shading, a light
 * rule across rows 26 to 28, olive marks at the two ends of the rule, and bright captions inside
 * set boxes beside the controls. Every test reads the one image that the fixture decodes. The grey
 * checks read only the red channel of each pixel. The helpers brightestGreyIn and averageGreyOfRow
 * reduce an area, or a span of a row, to one number that the tests compare with fixed thresholds.
 */
#include "PictureFiles.h"

#include <gtest/gtest.h>

namespace
{
    constexpr int width = 300;
    constexpr int height = 200;
    constexpr int ruleTop = 26;
    constexpr int ruleBottom = 28;

    class BackgroundPictureTest : public ::testing::Test
    {
    protected:
        // Largest red value in the area, which has half-open bounds: x runs from getX up to
        // getRight minus one, and y likewise. An empty area gives 0, so any test that needs at
        // least 110 fails on it.
        int brightestGreyIn (juce::Rectangle<int> area) const
        {
            int brightest = 0;

            for (int y = area.getY(); y < area.getBottom(); ++y)
                for (int x = area.getX(); x < area.getRight(); ++x)
                    brightest = std::max (brightest, (int) background.getPixelAt (x, y).getRed());

            return brightest;
        }

        // Mean red value over columns fromX up to toX minus one on row y. For example, (2, 100,
        // 200) averages 100 pixels. An empty span divides by zero, so callers always pass fromX
        // less than toX.
        float averageGreyOfRow (int y, int fromX, int toX) const
        {
            float sum = 0.0f;

            for (int x = fromX; x < toX; ++x)
                sum += background.getPixelAt (x, y).getRed();

            return sum / (float) (toX - fromX);
        }

        // Google Test builds a new fixture for each TEST_F, so each test decodes the picture
        // again. named throws std::invalid_argument for a file name that is not in the list.
        const juce::Image background = PictureFiles::decodeEmbedded (PictureFiles::named ("background.png"));
    };

    TEST_F (BackgroundPictureTest, IsOpaqueDarkGreyFromTopToBottomAndLighterTowardsTheTopCentre)
    {
        ASSERT_TRUE (background.isValid());
        // The picture is listed as truecolour without alpha, so the decoded image must have no
        // alpha channel.
        EXPECT_FALSE (background.hasAlphaChannel());

        // Rows and columns clear of the lettering, the controls and the hairline at the edge.
        EXPECT_NEAR (averageGreyOfRow (2, 100, 200), 27.0f, 3.0f);
        // The bottom row must be near 17 and the top row near 27: the picture darkens downwards.
        // The next two checks add that the top row is lighter in the middle than at its left end,
        // and that row 60 is lighter than row 170.
        EXPECT_NEAR (averageGreyOfRow (height - 3, 1, 100), 17.0f, 2.0f);
        EXPECT_GT (averageGreyOfRow (2, 130, 170), averageGreyOfRow (2, 1, 21));
        EXPECT_GT (averageGreyOfRow (60, 1, 21), averageGreyOfRow (170, 1, 21));
    }

    TEST_F (BackgroundPictureTest, RuleRows26To28AreLighterThanTheRowsAroundThemAcrossTheWholeWidth)
    {
        ASSERT_TRUE (background.isValid());

        // For every column, each of rows 26 to 28 must be more than 60 levels brighter than row 24
        // above it and row 30 below it. For example, if row 24 reads 20, each rule pixel must read
        // more than 80.
        for (int x = 0; x < width; ++x)
        {
            const auto above = background.getPixelAt (x, ruleTop - 2).getRed();
            const auto below = background.getPixelAt (x, ruleBottom + 2).getRed();

            for (int y = ruleTop; y <= ruleBottom; ++y)
            {
                const auto rule = background.getPixelAt (x, y).getRed();
                EXPECT_GT (rule, above + 60) << "at " << x << ", " << y;
                EXPECT_GT (rule, below + 60) << "at " << x << ", " << y;
            }
        }
    }

    TEST_F (BackgroundPictureTest, LogoAndPulseSymbolStandInOliveGreenAtTheEndsOfTheRule)
    {
        ASSERT_TRUE (background.isValid());

        // A pixel counts as olive when each of its channels is within 6 of (87, 108, 39). The bool
        // result adds 0 or 1 to the count.
        const auto countOlive = [this] (juce::Rectangle<int> area)
        {
            int count = 0;

            for (int y = area.getY(); y < area.getBottom(); ++y)
            {
                for (int x = area.getX(); x < area.getRight(); ++x)
                {
                    const auto c = background.getPixelAt (x, y);
                    count += std::abs (c.getRed() - 87) <= 6 && std::abs (c.getGreen() - 108) <= 6 && std::abs (c.getBlue() - 39) <= 6;
                }
            }

            return count;
        };

        // The three areas split the band above the rule at x 100 and x 250. The middle area must
        // hold no olive at all, so the marks stay at the two ends.
        EXPECT_GT (countOlive ({ 0, 0, 100, ruleTop }), 60) << "logo word at the left end";
        EXPECT_GT (countOlive ({ 250, 0, 50, ruleTop }), 20) << "pulse symbol at the right end";
        EXPECT_EQ (countOlive ({ 100, 0, 150, ruleTop }), 0);
    }

    TEST_F (BackgroundPictureTest, CaptionsStandBesideTheirControls)
    {
        ASSERT_TRUE (background.isValid());

        struct Caption
        {
            const char* name;
            juce::Rectangle<int> area;
        };

        // Each caption lies beside its control, on the control's line: the multiplier over the
        // knob (x 110 to 190, y 73 to 153); the lamps' to the right of the lamps (18, 94 and
        // 18, 121); the pulse rates' to the right of the keys (centres at y 81, 111 and 141).
        const Caption captions[] {
            { "multiplier", { 120, 55, 60, 15 } },
            { "active", { 38, 97, 50, 14 } },
            { "looping", { 38, 124, 50, 14 } },
            { "4 ppqn", { 240, 74, 58, 14 } },
            { "32 ppqn", { 240, 104, 58, 14 } },
            { "96 ppqn", { 240, 134, 58, 14 } },
            { "channels", { 80, 180, 140, 16 } },
            { "subtitle", { 0, 30, 150, 14 } },
        };

        // Each caption box passes if at least one pixel in it reaches 110, which is enough to show
        // that lettering is there.
        for (const auto& caption : captions)
            EXPECT_GE (brightestGreyIn (caption.area), 110) << caption.name;

        // Between the lines of captions, and where the panel's own label shows the multiplier's
        // value under the knob, the picture is plain.
        EXPECT_LT (brightestGreyIn ({ 38, 84, 60, 8 }), 60);
        EXPECT_LT (brightestGreyIn ({ 38, 114, 60, 6 }), 60);
        EXPECT_LT (brightestGreyIn ({ 120, 156, 60, 16 }), 60);
    }
}
