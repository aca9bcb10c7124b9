#pragma once

#include "Shading.h"

// The multiplier knob: its body (a cap inside a knurled ring) and the film strip of the pointer
// mark that turns over it. The body is drawn into the background and, a little lighter, into
// the hover picture; the strip holds only the mark.
namespace KnobPictures
{
    constexpr int frameSize = 80;
    constexpr int frameCount = 128;
    constexpr float bodyRadius = 38.0f;

    // Clockwise from straight up, in degrees; frame 64 points straight up.
    float pointerAngleDegrees (int frame);

    struct BodyTone
    {
        float capCentreGrey;
        float ringGrey;
    };

    constexpr BodyTone restingTone { 39.0f, 25.0f };
    constexpr BodyTone hoverTone { 52.0f, 31.0f };

    // The body's colour at an offset from its centre, with its soft outer edge in the alpha.
    Shading::Rgba bodyAt (float dx, float dy, BodyTone tone);

    // The body's shadow on the panel, as the opacity of black at an offset from the body's centre.
    float shadowAlphaAt (float dx, float dy);

    juce::Image drawPointerStrip();
    juce::Image drawHoverBody();
}
