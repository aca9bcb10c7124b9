#pragma once

#include <juce_graphics/juce_graphics.h>

// The indicator lamp: 20 by 20 pictures of a round lamp 13 pixels across, unlit or lit.
namespace LampPictures
{
    constexpr int pictureSize = 20;

    juce::Image drawUnlit();

    // rim: the lamp's full colour at the edge of the disc; glow: the colour of the haze around it.
    juce::Image drawLit (juce::Colour rim, juce::Colour glow);
}
