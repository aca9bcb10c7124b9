#pragma once

#include <juce_graphics/juce_graphics.h>

// Where the panel places its controls over the background, so that the captions and the knob's
// body in the picture line up with them.
namespace PanelLayout
{
    constexpr int width = 300;
    constexpr int height = 200;

    const juce::Rectangle<int> ppqn4Button { 213, 64, 34, 34 };
    const juce::Rectangle<int> ppqn32Button { 213, 94, 34, 34 };
    const juce::Rectangle<int> ppqn96Button { 212, 124, 34, 34 };
    const juce::Rectangle<int> playingLed { 18, 94, 20, 20 };
    const juce::Rectangle<int> loopingLed { 18, 121, 20, 20 };
    const juce::Rectangle<int> multiplierKnob { 110, 73, 80, 80 };
    const juce::Rectangle<int> multiplierLabel { 110, 150, 80, 24 };

    // The knob's body is drawn in the background, centred on the knob.
    constexpr float knobCentreX = 150.0f;
    constexpr float knobCentreY = 113.0f;
}
