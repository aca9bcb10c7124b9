#include "LampPictures.h"

#include "Shading.h"

#include <cmath>

namespace LampPictures
{
    namespace
    {
        using Shading::Rgba;

        // The disc covers columns 3 to 15 and rows 4 to 16.
        constexpr float discCentreX = 9.5f;
        constexpr float discCentreY = 10.5f;
        constexpr float discRadius = 6.5f;
        constexpr float edgeSoftness = 0.35f;

        // Unlit: dark smoked glass, a little lighter where it faces the light, with a brighter
        // bezel and a small reflection up and to the left.
        constexpr float unlitBaseGrey = 18.0f;
        constexpr float unlitShadingGrey = 9.0f;
        constexpr float bezelInner = 0.72f;
        constexpr float bezelOuter = 0.93f;
        constexpr float bezelDarkGrey = 16.0f;
        constexpr float bezelLightGrey = 72.0f;
        constexpr float reflectionX = -2.3f;
        constexpr float reflectionY = -2.5f;
        constexpr float reflectionRadius = 1.6f;
        constexpr float reflectionGrey = 28.0f;

        // Lit: a pale hot spot slightly up and to the left of the centre fading to the rim
        // colour, a shaded lower edge, and a haze that hangs mostly below the lamp.
        constexpr float hotSpotX = -0.6f;
        constexpr float hotSpotY = -0.8f;
        constexpr float hotSpotWhiteness = 0.84f;
        constexpr float hotSpotFadeStart = 0.1f;
        constexpr float hotSpotFadeEnd = 0.9f;
        constexpr float lowerEdgeStart = 0.55f;
        constexpr float lowerEdgeDarkening = 0.38f;
        constexpr float glowDrop = 1.3f;
        constexpr float glowReach = 1.5f;
        constexpr float glowMaxAlpha = 66.0f / 255.0f;
        constexpr float glowBorderFade = 2.5f;

        Rgba toRgba (juce::Colour c)
        {
            return { (float) c.getRed(), (float) c.getGreen(), (float) c.getBlue(), 1.0f };
        }

        // The soft edge lies wholly inside the radius, so that nothing of the disc spills into
        // the rows and columns around it.
        float discCoverage (float x, float y)
        {
            const auto beyondEdge = std::hypot (x - discCentreX, y - discCentreY) - discRadius;
            return Shading::coverage (beyondEdge + edgeSoftness * 0.5f, edgeSoftness);
        }

        Rgba unlitGlass (float x, float y)
        {
            const auto dx = x - discCentreX;
            const auto dy = y - discCentreY;
            const auto radial = std::hypot (dx, dy) / discRadius;

            // Across the face the light falls off from the upper left to the lower right.
            const auto across = 0.5f + 0.5f * Shading::facingLight (dx, dy) * radial;
            auto level = unlitBaseGrey + unlitShadingGrey * across;

            const auto bezel = Shading::smoothStep (bezelInner, bezelOuter, radial);
            const auto bezelLight = 0.5f + 0.5f * Shading::facingLight (dx, dy);
            level += bezel * (bezelDarkGrey + (bezelLightGrey - bezelDarkGrey) * bezelLight);

            const auto toReflection = std::hypot (dx - reflectionX, dy - reflectionY) / reflectionRadius;
            level += reflectionGrey * (1.0f - Shading::smoothStep (0.0f, 1.0f, toReflection));

            return Shading::grey (level, discCoverage (x, y));
        }

        Rgba litGlass (float x, float y, Rgba rim)
        {
            const auto dx = x - discCentreX;
            const auto dy = y - discCentreY;
            const auto radial = std::hypot (dx, dy) / discRadius;

            const auto hot = Shading::mix (rim, Shading::grey (255.0f), hotSpotWhiteness);
            const auto fromHotSpot = std::hypot (dx - hotSpotX, dy - hotSpotY) / discRadius;
            auto colour = Shading::mix (hot, rim, Shading::smoothStep (hotSpotFadeStart, hotSpotFadeEnd, fromHotSpot));

            const auto lowerEdge = Shading::smoothStep (lowerEdgeStart, 1.0f, radial)
                                   * Shading::clamp01 (dy / discRadius * 1.4f);
            colour = Shading::brightened (colour, 1.0f - lowerEdgeDarkening * lowerEdge);

            return Shading::withAlpha (colour, discCoverage (x, y));
        }

        Rgba glowHaze (float x, float y, Rgba glow)
        {
            const auto beyondEdge = std::hypot (x - discCentreX, y - discCentreY - glowDrop) - discRadius;
            const auto strength = std::exp (-std::max (beyondEdge, 0.0f) / glowReach);

            const auto toBorder = std::min ({ x, y, (float) pictureSize - x, (float) pictureSize - y });
            const auto borderFade = Shading::smoothStep (0.0f, glowBorderFade, toBorder);

            return Shading::withAlpha (glow, glowMaxAlpha * strength * borderFade);
        }

        juce::Image blankPicture()
        {
            return juce::Image (juce::Image::ARGB, pictureSize, pictureSize, true);
        }
    }

    juce::Image drawUnlit()
    {
        auto picture = blankPicture();
        Shading::paint (picture, unlitGlass);
        return picture;
    }

    juce::Image drawLit (juce::Colour rim, juce::Colour glow)
    {
        const auto rimColour = toRgba (rim);
        const auto glowColour = toRgba (glow);

        auto picture = blankPicture();
        Shading::paint (picture, [&] (float x, float y)
        {
            return Shading::over (litGlass (x, y, rimColour), glowHaze (x, y, glowColour));
        });
        return picture;
    }
}
