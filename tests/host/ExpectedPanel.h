#pragma once

#include <juce_graphics/juce_graphics.h>

#include <string>
#include <vector>

/** How the plug-in's 300 by 200 panel must look, composed here from the committed pictures in
    images/ (decoded with the framework's PNG reader, not taken from the plug-in), and the means
    to compare a screenshot with it area by area. */
namespace ExpectedPanel
{
    inline constexpr int width = 300;
    inline constexpr int height = 200;

    /** Where the panel puts its children. */
    inline const juce::Rectangle<int> pulseRateButtons[] { { 213, 64, 34, 34 }, { 213, 94, 34, 34 }, { 212, 124, 34, 34 } };
    inline const juce::Rectangle<int> playingLamp { 18, 94, 20, 20 };
    inline const juce::Rectangle<int> loopingLamp { 18, 121, 20, 20 };
    inline const juce::Rectangle<int> knob { 110, 73, 80, 80 };
    inline const juce::Rectangle<int> label { 110, 150, 80, 24 };
    inline constexpr int knobFrameCount = 128;

    /** The key in the middle of a button picture, and the disc of a lamp picture. */
    inline juce::Rectangle<int> keyOf (juce::Rectangle<int> button) { return { button.getX() + 8, button.getY() + 8, 18, 18 }; }
    inline juce::Rectangle<int> discOf (juce::Rectangle<int> lamp)   { return { lamp.getX() + 3, lamp.getY() + 4, 13, 13 }; }

    struct Area
    {
        const char* name;
        juce::Rectangle<int> bounds;
    };

    /** Parts of the background picture that no child covers: the logo, the rule, the captions. */
    const std::vector<Area>& getBackgroundAreas();

    /** What the panel shows, the label's text aside. */
    struct Look
    {
        int buttonOn = 0;           // 0, 1, 2 for "4 ppqn", "32 ppqn", "96 ppqn"
        bool playing = false;
        bool looping = false;
        int knobFrame = 35;         // the frame of multiplier index 7, "1"
    };

    /** The panel as the framework should draw it for the look. */
    juce::Image render (const Look& look);

    /** The knob's frame for a multiplier index: its position, the parameter value, on a range up
        to 25 / 26, over the strip's 128 frames, truncated. */
    int knobFrameFor (int multiplierIndex);

    /** The mean over the area's pixels of the largest difference of a colour channel (0 to 255). */
    double meanDifference (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area);

    /** The pixels of an area in which two pictures differ by more than the threshold. */
    std::vector<juce::Point<int>> findDifferingPixels (const juce::Image& a, const juce::Image& b,
                                                       juce::Rectangle<int> area, int threshold);

    /** The mean of the largest channel difference over the given pixels. */
    double meanDifferenceAt (const juce::Image& a, const juce::Image& b, const std::vector<juce::Point<int>>& pixels);

    /** Writes a PNG into the screenshot folder of the build; returns its path. */
    std::string saveScreenshot (const juce::Image& image, const std::string& name);
}
