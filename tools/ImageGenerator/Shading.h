#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

// Per-pixel drawing helpers. The small pictures are shaded analytically rather than built from
// framework primitives: every pixel is the average of a grid of samples of a shading function,
// which gives soft, even edges and exact control over each picture's colours and opacity.
namespace Shading
{
    // A colour with straight (not premultiplied) alpha: red, green and blue from 0 to 255,
    // alpha from 0 to 1.
    struct Rgba
    {
        float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
    };

    using Shader = std::function<Rgba (float x, float y)>;

    Rgba grey (float level, float alpha = 1.0f);
    Rgba mix (Rgba from, Rgba to, float amount);
    Rgba brightened (Rgba colour, float factor);
    Rgba withAlpha (Rgba colour, float alpha);
    Rgba over (Rgba top, Rgba bottom);

    float clamp01 (float value);
    float smoothStep (float edge0, float edge1, float value);

    // How much of a sample lies inside a shape, given its signed distance from the shape's
    // outline (negative inside); the outline is blurred over the given width in pixels.
    float coverage (float signedDistance, float softWidth);

    // Signed distance from a square centred on (cx, cy) with rounded corners.
    float roundedSquareDistance (float x, float y, float cx, float cy, float halfSide, float cornerRadius);

    // How much a surface point faces the light, which comes from the upper left: 1 for a surface
    // whose outward direction (dx, dy) points at the light, -1 for one that points away.
    float facingLight (float dx, float dy);

    // A small, repeatable noise value in -0.5 to 0.5 for a pixel, used to dither gradients.
    float ditherAt (int x, int y);

    // Replaces every pixel of the image with the shader's average over samplesPerAxis squared
    // points spread evenly over the pixel. Coordinates are continuous: pixel (0, 0) covers 0 to 1.
    void paint (juce::Image& image, const Shader& shader, int samplesPerAxis = 4);

    // Like paint, for the pixels of the given area only.
    void paint (juce::Image& image, juce::Rectangle<int> area, const Shader& shader, int samplesPerAxis = 4);

    // Like paint, but composites the shader's colour over the pixels already in the given area.
    void paintOver (juce::Image& image, juce::Rectangle<int> area, const Shader& shader, int samplesPerAxis = 4);
}
