#include "KeyPictures.h"

#include "Shading.h"

#include <cmath>

namespace KeyPictures
{
    namespace
    {
        using Shading::Rgba;

        // The key covers columns and rows 8 to 25.
        constexpr float keyCentre = 17.0f;
        constexpr float keyHalfSide = 9.0f;
        constexpr float cornerRadius = 2.5f;
        constexpr float edgeSoftness = 0.6f;
        constexpr float rimWidth = 1.6f;

        // Dim: a smoky khaki cap that lets the panel show through, lit from the upper left.
        constexpr Rgba dimFace { 133.0f, 123.0f, 86.0f, 176.0f / 255.0f };
        constexpr Rgba dimRim { 78.0f, 71.0f, 46.0f, 190.0f / 255.0f };
        constexpr float dimTilt = 0.10f;

        // Lit: a pale hot centre going orange towards the edge, a deeper orange rim and a haze.
        constexpr Rgba litCentre { 254.0f, 230.0f, 143.0f, 1.0f };
        constexpr Rgba litEdge { 246.0f, 144.0f, 26.0f, 1.0f };
        constexpr Rgba litRim { 205.0f, 100.0f, 14.0f, 1.0f };
        constexpr float litCentreHold = 0.15f;
        constexpr float litSquareness = 3.0f;
        constexpr Rgba litGlow { 255.0f, 136.0f, 20.0f, 0.0f };
        constexpr float glowMaxAlpha = 0.42f;
        constexpr float glowReach = 2.6f;
        constexpr float glowBorderFade = 3.0f;

        float keyDistance (float x, float y)
        {
            return Shading::roundedSquareDistance (x, y, keyCentre, keyCentre, keyHalfSide, cornerRadius);
        }

        // Along the rim, lighter on the upper and left sides; inside, a gentle slope of light.
        float tiltTowardsLight (float x, float y)
        {
            return Shading::facingLight (x - keyCentre, y - keyCentre)
                   * std::max (std::abs (x - keyCentre), std::abs (y - keyCentre)) / keyHalfSide;
        }

        Rgba dimKey (float x, float y)
        {
            const auto distance = keyDistance (x, y);
            const auto rim = Shading::smoothStep (-rimWidth - 0.5f, -rimWidth + 0.5f, distance);
            auto colour = Shading::mix (dimFace, dimRim, rim);
            colour = Shading::brightened (colour, 1.0f + dimTilt * tiltTowardsLight (x, y));
            colour.a *= Shading::coverage (distance, edgeSoftness);
            return colour;
        }

        Rgba litKey (float x, float y)
        {
            const auto distance = keyDistance (x, y);

            // A squircle norm grades the light evenly, without creases along the diagonals.
            const auto nx = std::abs (x - keyCentre) / keyHalfSide;
            const auto ny = std::abs (y - keyCentre) / keyHalfSide;
            const auto depth = std::pow (std::pow (nx, litSquareness) + std::pow (ny, litSquareness), 1.0f / litSquareness);
            auto colour = Shading::mix (litCentre, litEdge, Shading::smoothStep (litCentreHold, 1.0f, depth));
            colour = Shading::mix (colour, litRim, Shading::smoothStep (-rimWidth, 0.0f, distance));
            colour.a = Shading::coverage (distance, edgeSoftness);

            const auto toBorder = std::min ({ x, y, (float) pictureSize - x, (float) pictureSize - y });
            const auto haze = glowMaxAlpha * std::exp (-std::max (distance, 0.0f) / glowReach)
                              * Shading::smoothStep (0.0f, glowBorderFade, toBorder);

            return Shading::over (colour, Shading::withAlpha (litGlow, haze));
        }

        juce::Image drawWith (const Shading::Shader& shader)
        {
            juce::Image picture (juce::Image::ARGB, pictureSize, pictureSize, true);
            Shading::paint (picture, shader);
            return picture;
        }
    }

    juce::Image drawDim()
    {
        return drawWith (dimKey);
    }

    juce::Image drawLit()
    {
        return drawWith (litKey);
    }
}
