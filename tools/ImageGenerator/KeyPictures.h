#pragma once

#include <juce_graphics/juce_graphics.h>

// The pulse-rate buttons: a square key 18 pixels wide in the middle of a 34 by 34 picture,
// dim (translucent khaki) and lit (glowing yellow-orange).
namespace KeyPictures
{
    constexpr int pictureSize = 34;

    juce::Image drawDim();
    juce::Image drawLit();
}
