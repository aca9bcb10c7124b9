/*
 * Checks the two 34 by 34 key pictures, dim and lit: opacity inside and around the key square, the
 * colour at its centre, and how the colour changes towards the edge. insideKey and wellOutsideKey
 * test a pixel against the square of columns and rows 8 to 25. The band left between the two tests
 * is never checked, so antialiased edge pixels may take any value.
 */
#include "PictureFiles.h"

#include <gtest/gtest.h>

namespace
{
    // The key covers columns and rows 8 to 25 of the 34 by 34 picture.
    constexpr int keyFirst = 8;
    constexpr int keyLast = 25;
    constexpr int keyCentre = 17;
    // Ceiling on the alpha of every pixel of the dim key, about three quarters of 255.
    constexpr int dimOpacityLimit = 191;

    // The inset shrinks the square on every side. For example, an inset of 1 accepts columns and
    // rows 9 to 24 only.
    bool insideKey (int x, int y, int inset)
    {
        return x >= keyFirst + inset && x <= keyLast - inset && y >= keyFirst + inset && y <= keyLast - inset;
    }

    // A margin of 1 accepts pixels below 7 or beyond 26 on either axis. Columns and rows 7 and 26
    // therefore fall in neither test.
    bool wellOutsideKey (int x, int y, int margin)
    {
        return x < keyFirst - margin || x > keyLast + margin || y < keyFirst - margin || y > keyLast + margin;
    }

    // Compares red, green and blue, each within the tolerance. Alpha is not compared.
    void expectNearColour (juce::Colour actual, juce::Colour expected, int tolerance)
    {
        EXPECT_NEAR (actual.getRed(), expected.getRed(), tolerance);
        EXPECT_NEAR (actual.getGreen(), expected.getGreen(), tolerance);
        EXPECT_NEAR (actual.getBlue(), expected.getBlue(), tolerance);
    }

    TEST (KeyPictures, DimKeyIsTranslucentKhakiWithADarkerRimAndNothingAround)
    {
        const auto key = PictureFiles::decodeEmbedded (PictureFiles::named ("button_dim.png"));
        ASSERT_TRUE (key.isValid());

        for (int y = 0; y < key.getHeight(); ++y)
        {
            for (int x = 0; x < key.getWidth(); ++x)
            {
                const auto alpha = (int) key.getPixelAt (x, y).getAlpha();
                // This ceiling applies to every pixel of the picture, including those far outside
                // the key.
                EXPECT_LE (alpha, dimOpacityLimit) << "at " << x << ", " << y;

                if (insideKey (x, y, 1))
                {
                    EXPECT_GE (alpha, 150) << "inside the key at " << x << ", " << y;
                }
                else if (wellOutsideKey (x, y, 1))
                {
                    EXPECT_EQ (alpha, 0) << "around the key at " << x << ", " << y;
                }
            }
        }

        const auto centre = key.getPixelAt (keyCentre, keyCentre);
        expectNearColour (centre, { 133, 123, 86 }, 12);

        const auto rim = key.getPixelAt (keyLast, keyCentre);
        // Column 25 is the last key column on the centre row, so it lies on the rim.
        EXPECT_LT (rim.getPerceivedBrightness(), centre.getPerceivedBrightness());
    }

    TEST (KeyPictures, LitKeyIsOpaquePaleYellowInTheMiddleOrangeAtTheEdgeAndGlows)
    {
        const auto key = PictureFiles::decodeEmbedded (PictureFiles::named ("button_bright.png"));
        ASSERT_TRUE (key.isValid());

        for (int y = 0; y < key.getHeight(); ++y)
        {
            for (int x = 0; x < key.getWidth(); ++x)
            {
                if (insideKey (x, y, 1))
                {
                    // Only the inside of the lit key must be opaque; the area around it is left
                    // free for the glow.
                    EXPECT_EQ (key.getPixelAt (x, y).getAlpha(), 255) << "inside the key at " << x << ", " << y;
                }
            }
        }

        const auto centre = key.getPixelAt (keyCentre, keyCentre);
        expectNearColour (centre, { 254, 230, 143 }, 12);

        // Towards the edge the green and blue fall away: orange.
        const auto edge = key.getPixelAt (keyFirst + 2, keyCentre);
        EXPECT_GE (edge.getRed(), 200);
        EXPECT_LT (edge.getGreen(), centre.getGreen() - 40);
        EXPECT_LT (edge.getBlue(), centre.getBlue() - 60);

        // A soft glow around the key, fading out towards the picture's edge.
        const auto nearGlow = key.getPixelAt (keyFirst - 2, keyCentre);
        const auto farGlow = key.getPixelAt (1, keyCentre);
        EXPECT_GT (nearGlow.getAlpha(), 0);
        EXPECT_LT (nearGlow.getAlpha(), 255);
        EXPECT_LT (farGlow.getAlpha(), nearGlow.getAlpha());
        // A warm glow: red above blue.
        EXPECT_GT (nearGlow.getRed(), nearGlow.getBlue());
    }
}
