/*
 * Implements the per-pixel drawing helpers. A pixel's colour comes from sampling a shader on an
 * evenly spaced grid inside the pixel, then averaging the samples with alpha weighting and
 * converting the result to a juce::Colour. paint overwrites pixels, while paintOver composites the
 * averaged sample over the colour already in the image. The colour helpers work on channels from 0
 * to 255 and alpha from 0 to 1.
 */
#include "Shading.h"

#include <cmath>
#include <cstdint>

namespace Shading
{
    namespace
    {
        // Unit vector from a surface point towards the light, up and to the left.
        constexpr float lightX = -0.6f;
        constexpr float lightY = -0.8f;

        // Weights each colour by its alpha, so transparent samples add no colour. For example,
        // opaque red plus a fully transparent sample averages to red at alpha 0.5, not dark red.
        struct PremultipliedSum
        {
            void add (Rgba c)
            {
                r += c.r * c.a;
                g += c.g * c.a;
                b += c.b * c.a;
                a += c.a;
            }

            Rgba averageOver (int count) const
            {
                // When every sample is transparent, a zero colour is returned and the division by
                // zero is avoided.
                if (a <= 0.0f)
                    return {};

                return { r / a, g / a, b / a, a / (float) count };
            }

            float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
        };

        Rgba averagedSample (const Shader& shader, int x, int y, int samplesPerAxis)
        {
            PremultipliedSum sum;
            // With 4 samples per axis the step is 0.25, so the samples fall at 0.125, 0.375, 0.625
            // and 0.875 across the pixel.
            const auto step = 1.0f / (float) samplesPerAxis;

            for (int j = 0; j < samplesPerAxis; ++j)
                for (int i = 0; i < samplesPerAxis; ++i)
                    sum.add (shader ((float) x + ((float) i + 0.5f) * step,
                                     (float) y + ((float) j + 0.5f) * step));

            return sum.averageOver (samplesPerAxis * samplesPerAxis);
        }

        juce::Colour toColour (Rgba c)
        {
            return juce::Colour::fromFloatRGBA (c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, clamp01 (c.a));
        }

        Rgba fromColour (juce::Colour c)
        {
            return { (float) c.getRed(), (float) c.getGreen(), (float) c.getBlue(), c.getFloatAlpha() };
        }
    }

    Rgba grey (float level, float alpha)
    {
        return { level, level, level, alpha };
    }

    Rgba mix (Rgba from, Rgba to, float amount)
    {
        const auto t = clamp01 (amount);
        return { from.r + (to.r - from.r) * t,
                 from.g + (to.g - from.g) * t,
                 from.b + (to.b - from.b) * t,
                 from.a + (to.a - from.a) * t };
    }

    Rgba brightened (Rgba colour, float factor)
    {
        return { colour.r * factor, colour.g * factor, colour.b * factor, colour.a };
    }

    Rgba withAlpha (Rgba colour, float alpha)
    {
        colour.a = alpha;
        return colour;
    }

    Rgba over (Rgba top, Rgba bottom)
    {
        // Straight-alpha "over": the top colour is drawn on the bottom one. Colours are weighted
        // by their share of the result and then divided by the result's alpha. A half-opaque top
        // over an opaque bottom gives alpha 1 and the midpoint colour.
        const auto a = top.a + bottom.a * (1.0f - top.a);

        if (a <= 0.0f)
            return {};

        const auto blend = [&] (float t, float b) { return (t * top.a + b * bottom.a * (1.0f - top.a)) / a; };
        return { blend (top.r, bottom.r), blend (top.g, bottom.g), blend (top.b, bottom.b), a };
    }

    float clamp01 (float value)
    {
        return juce::jlimit (0.0f, 1.0f, value);
    }

    float smoothStep (float edge0, float edge1, float value)
    {
        const auto t = clamp01 ((value - edge0) / (edge1 - edge0));
        return t * t * (3.0f - 2.0f * t);
    }

    float coverage (float signedDistance, float softWidth)
    {
        // The outline sits at 0.5. With a width of 1, a distance of -0.5 gives full coverage and
        // +0.5 gives none.
        return clamp01 (0.5f - signedDistance / softWidth);
    }

    float roundedSquareDistance (float x, float y, float cx, float cy, float halfSide, float cornerRadius)
    {
        // The square is shrunk by the corner radius and the radius is added back as a rounded
        // margin. With halfSide 10 and radius 2, the centre gives q = (-8, -8), and the result is
        // 0 - 8 - 2 = -10.
        const auto inner = halfSide - cornerRadius;
        const auto qx = std::abs (x - cx) - inner;
        const auto qy = std::abs (y - cy) - inner;
        const auto outside = std::hypot (std::max (qx, 0.0f), std::max (qy, 0.0f));
        return outside + std::min (std::max (qx, qy), 0.0f) - cornerRadius;
    }

    float facingLight (float dx, float dy)
    {
        const auto length = std::hypot (dx, dy);
        // The dot product with the unit light vector is divided by the length, so only direction
        // matters. A zero vector scores 0.
        return length > 0.0f ? (dx * lightX + dy * lightY) / length : 0.0f;
    }

    float ditherAt (int x, int y)
    {
        // A few rounds of integer mixing; any well-spread hash will do.
        auto h = (uint32_t) x * 0x9E3779B1u ^ (uint32_t) y * 0x85EBCA77u;
        h ^= h >> 15;
        h *= 0x2C1B3C6Du;
        h ^= h >> 12;
        h *= 0x297A2D39u;
        h ^= h >> 15;
        // The low 16 bits are mapped from 0 to 65535 onto the range -0.5 to 0.5.
        return (float) (h & 0xffffu) / 65535.0f - 0.5f;
    }

    void paint (juce::Image& image, const Shader& shader, int samplesPerAxis)
    {
        paint (image, image.getBounds(), shader, samplesPerAxis);
    }

    void paint (juce::Image& image, juce::Rectangle<int> area, const Shader& shader, int samplesPerAxis)
    {
        // Clipping to the image bounds keeps setPixelAt within the image.
        const auto clipped = area.getIntersection (image.getBounds());

        for (int y = clipped.getY(); y < clipped.getBottom(); ++y)
            for (int x = clipped.getX(); x < clipped.getRight(); ++x)
                image.setPixelAt (x, y, toColour (averagedSample (shader, x, y, samplesPerAxis)));
    }

    void paintOver (juce::Image& image, juce::Rectangle<int> area, const Shader& shader, int samplesPerAxis)
    {
        const auto clipped = area.getIntersection (image.getBounds());

        for (int y = clipped.getY(); y < clipped.getBottom(); ++y)
            for (int x = clipped.getX(); x < clipped.getRight(); ++x)
                image.setPixelAt (x, y, toColour (over (averagedSample (shader, x, y, samplesPerAxis),
                                                        fromColour (image.getPixelAt (x, y)))));
    }
}
