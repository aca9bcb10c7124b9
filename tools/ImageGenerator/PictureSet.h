/*
 * Holds the ten pictures as separate images and pairs each with the file name it is saved under.
 * The pairs in named() point into this object, so they stay valid only while the PictureSet exists
 * and is not moved.
 */
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

// The ten pictures that the plug-in embeds, under their file names.
struct PictureSet
{
    juce::Image ledOff, ledLightBlue, ledGreen, ledAmber, ledRed;
    juce::Image knobStrip, knobHover;
    juce::Image buttonDim, buttonBright;
    juce::Image background;

    struct NamedPicture
    {
        const char* fileName;
        const juce::Image* image;
    };

    // Built fresh on each call, in a fixed order, with ten entries.
    std::vector<NamedPicture> named() const
    {
        return { { "led_off.png", &ledOff },
                 { "led_light_blue.png", &ledLightBlue },
                 { "led_green.png", &ledGreen },
                 { "led_amber.png", &ledAmber },
                 { "led_red.png", &ledRed },
                 { "knob_strip.png", &knobStrip },
                 { "knob_hover.png", &knobHover },
                 { "button_dim.png", &buttonDim },
                 { "button_bright.png", &buttonBright },
                 { "background.png", &background } };
    }
};
