/*
 * Shades the multiplier knob pixel by pixel around a shared centre 40 pixels in from each side of
 * a frame. bodyAt chooses between the cap and the ring by distance from that centre and fades the
 * outer edge into alpha, and shadowAlphaAt gives the body's offset drop shadow. pointerAt draws
 * the mark at an angle that pointerAngleDegrees takes from the frame number. drawPointerStrip
 * stacks every pointer frame top to bottom in one tall image, and drawHoverBody paints the body
 * alone in hoverTone.
 */
#include "KnobPictures.h"

#include <cmath>

namespace KnobPictures
{
    namespace
    {
        using Shading::Rgba;

        constexpr float frameCentre = (float) frameSize * 0.5f;
        constexpr float edgeSoftness = 0.9f;

        // Frame 0 sits about 135 degrees left of straight up and frame 127 about 133 degrees to
        // the right; frame 64 points straight up.
        constexpr int uprightFrame = 64;
        constexpr float degreesPerFrame = 2.11f;

        // The pointer: a short, faint radial line on the cap, 21 pixels out on average.
        constexpr float pointerInnerRadius = 16.5f;
        constexpr float pointerOuterRadius = 25.5f;
        constexpr float pointerHalfWidth = 1.15f;
        constexpr float pointerSoftness = 0.7f;
        constexpr float pointerGrey = 226.0f;
        constexpr float pointerAlpha = 53.0f / 255.0f;

        // The cap: spun metal, tilted towards the light, with a bevelled edge.
        constexpr float capRadius = 29.0f;
        constexpr float capTiltGrey = 9.0f;
        constexpr float capRingsGrey = 0.9f;
        constexpr float capRingsPerPixel = 2.3f;
        constexpr float capBevelWidth = 1.8f;
        constexpr float capBevelGrey = 14.0f;

        // The groove between cap and ring, and the knurled ring around it.
        constexpr float grooveWidth = 1.3f;
        constexpr float grooveDarkening = 0.45f;
        constexpr float ringFacingGrey = 6.0f;
        constexpr int knurlCount = 40;
        constexpr float knurlDepth = 0.22f;
        constexpr float ringHighlightWidth = 1.6f;
        constexpr float ringHighlightGrey = 24.0f;

        // The shadow falls down and to the right, away from the light.
        constexpr float shadowOffsetX = 1.5f;
        constexpr float shadowOffsetY = 2.5f;
        constexpr float shadowSpread = 4.0f;
        constexpr float shadowAlpha = 0.6f;

        float distanceToSegment (float px, float py, float ax, float ay, float bx, float by)
        {
            const auto abx = bx - ax;
            const auto aby = by - ay;
            // t is the point's projection onto AB as a fraction of its length, clamped so that
            // points beyond either end measure to that end; A and B must differ or the division is
            // by zero, and the two pointer radii keep them apart.
            const auto t = Shading::clamp01 (((px - ax) * abx + (py - ay) * aby) / (abx * abx + aby * aby));
            return std::hypot (px - (ax + t * abx), py - (ay + t * aby));
        }

        Rgba pointerAt (float x, float y, float angleDegrees)
        {
            const auto angle = juce::degreesToRadians (angleDegrees);
            // Angle 0 points up and positive angles turn clockwise, because image rows grow
            // downwards: at 90 degrees the direction is (1, 0), to the right.
            const auto dirX = std::sin (angle);
            const auto dirY = -std::cos (angle);

            const auto distance = distanceToSegment (x, y,
                                                     frameCentre + dirX * pointerInnerRadius, frameCentre + dirY * pointerInnerRadius,
                                                     frameCentre + dirX * pointerOuterRadius, frameCentre + dirY * pointerOuterRadius);

            // Coverage is taken against the distance minus the half width, so the line is fully
            // covered within 1.15 pixels of the segment and softens beyond that; its peak alpha
            // stays at 53/255.
            return Shading::grey (pointerGrey, pointerAlpha * Shading::coverage (distance - pointerHalfWidth, pointerSoftness));
        }

        float capLevel (float dx, float dy, float radius, BodyTone tone)
        {
            const auto facing = Shading::facingLight (dx, dy);
            // The tilt term grows from zero at the centre to ±9 grey at the cap's rim, and the
            // sine adds fine concentric rings, 2.3 cycles per pixel of radius, only ±0.9 grey
            // deep.
            auto level = tone.capCentreGrey
                       + capTiltGrey * facing * radius / capRadius
                       + capRingsGrey * std::sin (radius * capRingsPerPixel * juce::MathConstants<float>::twoPi);

            // The bevel acts only in the outer 1.8 pixels of the cap, adding up to 14 grey on the
            // lit side and taking as much away on the far side.
            const auto bevel = Shading::smoothStep (capRadius - capBevelWidth, capRadius, radius);
            return level + bevel * capBevelGrey * facing;
        }

        float ringLevel (float dx, float dy, float radius, BodyTone tone)
        {
            const auto facing = Shading::facingLight (dx, dy);
            const auto turn = std::atan2 (dy, dx);
            // The knurl factor swings between 1 and 0.78 as the angle turns, 40 times round the
            // ring.
            const auto knurl = 1.0f - knurlDepth * (0.5f + 0.5f * std::cos (turn * (float) knurlCount));

            auto level = (tone.ringGrey + ringFacingGrey * facing) * knurl;

            const auto highlight = Shading::smoothStep (bodyRadius - ringHighlightWidth - 1.0f, bodyRadius - 1.0f, radius);
            // Clamping facing at zero keeps the highlight near the outer edge on the lit side
            // only; the far side gets no darkening from it.
            level += highlight * ringHighlightGrey * std::max (facing, 0.0f);

            const auto groove = 1.0f - Shading::smoothStep (capRadius, capRadius + grooveWidth, radius);
            // Right at the cap's edge the groove factor is 1, so the level drops to 55%; by radius
            // 30.3 it has eased back to full.
            return level * (1.0f - grooveDarkening * groove);
        }
    }

    float pointerAngleDegrees (int frame)
    {
        return (float) (frame - uprightFrame) * degreesPerFrame;
    }

    Rgba bodyAt (float dx, float dy, BodyTone tone)
    {
        const auto radius = std::hypot (dx, dy);
        // The switch at capRadius is sharp: radius 28.9 takes the cap shading and 29 the ring
        // shading, with the groove's darkening softening the seam.
        const auto level = radius < capRadius ? capLevel (dx, dy, radius, tone)
                                              : ringLevel (dx, dy, radius, tone);

        return Shading::grey (level, Shading::coverage (radius - bodyRadius, edgeSoftness));
    }

    float shadowAlphaAt (float dx, float dy)
    {
        const auto radius = std::hypot (dx - shadowOffsetX, dy - shadowOffsetY);
        // Full 0.6 opacity up to radius 36 from a centre shifted 1.5 right and 2.5 down, falling
        // smoothly to nothing at radius 42.
        return shadowAlpha * (1.0f - Shading::smoothStep (bodyRadius - shadowSpread * 0.5f, bodyRadius + shadowSpread, radius));
    }

    juce::Image drawPointerStrip()
    {
        // One column of frames, 80 wide and 128 × 80 = 10240 tall, so frame n starts at row 80n.
        juce::Image strip (juce::Image::ARGB, frameSize, frameSize * frameCount, true);

        for (int n = 0; n < frameCount; ++n)
        {
            const auto angle = pointerAngleDegrees (n);
            const auto top = (float) (n * frameSize);
            // Each frame is painted only within its own cell, and the shader subtracts the cell's
            // top so that pointerAt works in coordinates local to that frame.
            Shading::paint (strip, { 0, n * frameSize, frameSize, frameSize },
                            [angle, top] (float x, float y) { return pointerAt (x, y - top, angle); });
        }

        return strip;
    }

    juce::Image drawHoverBody()
    {
        juce::Image picture (juce::Image::ARGB, frameSize, frameSize, true);
        // No shadow is painted here, and the area outside the body stays transparent.
        Shading::paint (picture, [] (float x, float y) { return bodyAt (x - frameCentre, y - frameCentre, hoverTone); });
        return picture;
    }
}
