/*
 * Checks the five 20 by 20 lamp pictures, one unlit and four lit: how far the disc reaches, its
 * opacity, the glow around it and the colours across it. LampPictureTest runs once for each of the
 * five lamps. LitLampPictureTest derives from it and is instantiated for the lit lamps only, so
 * the tests that read a rim colour or a glow never run on the unlit lamp. The unlit lamp also has
 * a test of its own. distanceFromDisc measures from each pixel's centre to the disc centre at
 * (9.5, 10.5).
 */
#include "PictureFiles.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    // The disc: 13 pixels across, columns 3 to 15 and rows 4 to 16.
    constexpr float discCentreX = 9.5f;
    constexpr float discCentreY = 10.5f;
    // Pixel centres sit at half-pixel positions. Column 3 is 6 from the centre, inside the radius;
    // column 2 is 7, outside it.
    constexpr float discRadius = 6.5f;
    // Ceiling on the alpha of any pixel beyond the disc of a lit lamp.
    constexpr int glowLimit = 67;

    struct Lamp
    {
        const char* fileName;
        bool lit;
        // The colour that the sides of a lit disc should approach. The unlit entry leaves it as
        // the default, and no test reads it, since the lit instantiation skips that entry.
        juce::Colour rim;
    };

    // The unlit lamp first, then the four lit ones.
    const Lamp lamps[] {
        { "led_off.png", false, {} },
        { "led_light_blue.png", true, { 177, 230, 251 } },
        { "led_green.png", true, { 24, 251, 23 } },
        { "led_amber.png", true, { 251, 179, 23 } },
        { "led_red.png", true, { 251, 23, 23 } },
    };

    float distanceFromDisc (int x, int y)
    {
        return std::hypot ((float) x + 0.5f - discCentreX, (float) y + 0.5f - discCentreY);
    }

    // Sum of the absolute channel differences, from 0 to 765; alpha is ignored.
    int colourDistance (juce::Colour a, juce::Colour b)
    {
        return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) + std::abs (a.getBlue() - b.getBlue());
    }

    class LampPictureTest : public ::testing::TestWithParam<Lamp>
    {
    protected:
        const juce::Image image = PictureFiles::decodeEmbedded (PictureFiles::named (GetParam().fileName));
    };

    TEST_P (LampPictureTest, DiscIsOpaqueAndSpansColumns3To15AndRows4To16)
    {
        ASSERT_TRUE (image.isValid());

        // Everything within radius 5.5 must be fully opaque. This leaves a one-pixel band inside
        // the edge for antialiasing.
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (distanceFromDisc (x, y) < discRadius - 1.0f)
                {
                    EXPECT_EQ (image.getPixelAt (x, y).getAlpha(), 255) << "inside the disc at " << x << ", " << y;
                }

        // The outermost columns and rows of the disc are mostly covered; the ones beyond are not.
        for (auto [x, y] : { std::pair { 3, 10 }, { 15, 10 }, { 9, 4 }, { 9, 16 } })
            EXPECT_GE (image.getPixelAt (x, y).getAlpha(), 200) << "disc edge at " << x << ", " << y;

        for (auto [x, y] : { std::pair { 2, 10 }, { 16, 10 }, { 9, 3 }, { 9, 17 } })
            EXPECT_LE (image.getPixelAt (x, y).getAlpha(), glowLimit) << "beyond the disc at " << x << ", " << y;
    }

    TEST_P (LampPictureTest, OutsideTheDiscIsTransparentWhenUnlitAndAFaintGlowWhenLit)
    {
        ASSERT_TRUE (image.isValid());
        int glowingPixels = 0;

        for (int y = 0; y < image.getHeight(); ++y)
        {
            for (int x = 0; x < image.getWidth(); ++x)
            {
                // Skips everything up to radius 7.25, which covers the disc and its soft edge.
                // Only the area farther out is checked.
                if (distanceFromDisc (x, y) <= discRadius + 0.75f)
                    continue;

                const auto alpha = image.getPixelAt (x, y).getAlpha();

                if (GetParam().lit)
                {
                    EXPECT_LE (alpha, glowLimit) << "at " << x << ", " << y;
                }
                else
                {
                    EXPECT_EQ (alpha, 0) << "at " << x << ", " << y;
                }

                // Counted for every lamp. For the unlit lamp each alpha must already be 0, so only
                // lit lamps use the count.
                glowingPixels += alpha > 0 ? 1 : 0;
            }
        }

        if (GetParam().lit)
        {
            EXPECT_GT (glowingPixels, 100);
        }
    }

    // A separate fixture name gives the lit-only tests their own instantiation.
    class LitLampPictureTest : public LampPictureTest
    {
    };

    TEST_P (LitLampPictureTest, GlowIsStrongestJustBelowTheDisc)
    {
        // (9, 17) lies just below the disc. It is compared with the points just above (9, 3),
        // beside it (2, 10 and 16, 10) and farther below (9, 19).
        const auto below = image.getPixelAt (9, 17).getAlpha();
        EXPECT_GT (below, image.getPixelAt (9, 3).getAlpha());
        EXPECT_GT (below, image.getPixelAt (2, 10).getAlpha());
        EXPECT_GT (below, image.getPixelAt (16, 10).getAlpha());
        EXPECT_GT (below, image.getPixelAt (9, 19).getAlpha());
    }

    TEST_P (LitLampPictureTest, DiscIsPaleInTheMiddleRimColouredAtTheSidesAndDarkerAtTheBottom)
    {
        const auto rim = GetParam().rim;
        const auto centre = image.getPixelAt (9, 10);
        // One column in from the disc's left edge, near the middle row.
        const auto side = image.getPixelAt (4, 11);

        // Nearly white: even the weakest channel of the centre is bright.
        EXPECT_GE (std::min ({ centre.getRed(), centre.getGreen(), centre.getBlue() }), 180);
        // The side must be closer to the rim colour than the centre is, and within 120 of it.
        EXPECT_LT (colourDistance (side, rim), colourDistance (centre, rim));
        EXPECT_LT (colourDistance (side, rim), 120);

        const auto top = image.getPixelAt (9, 5);
        const auto bottom = image.getPixelAt (9, 15);
        EXPECT_LT (bottom.getPerceivedBrightness(), top.getPerceivedBrightness());
    }

    TEST (UnlitLampPicture, DiscIsDarkGreyAndLighterTowardsTheUpperLeftAndAlongTheRim)
    {
        const auto image = PictureFiles::decodeEmbedded (PictureFiles::named ("led_off.png"));
        ASSERT_TRUE (image.isValid());

        for (int y = 0; y < image.getHeight(); ++y)
        {
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto colour = image.getPixelAt (x, y);

                // Only fully opaque pixels are checked, so the blended edge pixels may vary.
                if (colour.getAlpha() == 255)
                {
                    EXPECT_EQ (colour.getRed(), colour.getGreen());
                    EXPECT_EQ (colour.getGreen(), colour.getBlue());
                    EXPECT_GE (colour.getRed(), 16) << "at " << x << ", " << y;
                    EXPECT_LE (colour.getRed(), 80) << "at " << x << ", " << y;
                }
            }
        }

        // The upper-left pixel (5, 6) must be lighter than the lower-right one (13, 14).
        EXPECT_GT (image.getPixelAt (5, 6).getRed(), image.getPixelAt (13, 14).getRed());
        EXPECT_GT (image.getPixelAt (4, 10).getRed(), image.getPixelAt (9, 10).getRed()) << "the rim is lighter than the middle";
    }

    std::string lampName (const ::testing::TestParamInfo<Lamp>& param)
    {
        // The part before the first dot becomes the test name, e.g. "led_off.png" gives "led_off".
        // Google Test only accepts names of letters, digits and underscores.
        return juce::String (param.param.fileName).upToFirstOccurrenceOf (".", false, false).toStdString();
    }

    INSTANTIATE_TEST_SUITE_P (AllLamps, LampPictureTest, ::testing::ValuesIn (lamps), lampName);
    // Starting one entry in skips led_off.png, the only unlit lamp.
    INSTANTIATE_TEST_SUITE_P (LitLamps, LitLampPictureTest, ::testing::ValuesIn (std::begin (lamps) + 1, std::end (lamps)), lampName);
}
