/*
 * Shows an indicator lamp. setState takes the picture for a look from the image cache and may
 * start a timer, whose callback switches to the off picture once; paint draws whichever picture is
 * current.
 */
#include "Led.h"

#include "TikkoImages.h"

namespace
{
    juce::Image getPictureForLook (int look)
    {
        switch (look)
        {
            case Led::lightBlue: return juce::ImageCache::getFromMemory (TikkoImages::led_light_blue_png, TikkoImages::led_light_blue_pngSize);
            case Led::green:     return juce::ImageCache::getFromMemory (TikkoImages::led_green_png, TikkoImages::led_green_pngSize);
            case Led::amber:     return juce::ImageCache::getFromMemory (TikkoImages::led_amber_png, TikkoImages::led_amber_pngSize);
            case Led::red:       return juce::ImageCache::getFromMemory (TikkoImages::led_red_png, TikkoImages::led_red_pngSize);
            // Covers off and every number outside 1 to 4.
            default:             return juce::ImageCache::getFromMemory (TikkoImages::led_off_png, TikkoImages::led_off_pngSize);
        }
    }

    constexpr int lampSize = 20;
}

//==============================================================================
Led::Led()
{
    currentImage = getPictureForLook (off);
    setSize (lampSize, lampSize);
}

Led::~Led() = default;

void Led::setState (int look, int timeoutMs)
{
    // Stopping first cancels any earlier timeout, so a lamp set lit without a timeout after one
    // set with a timeout stays lit.
    stopTimer();
    currentImage = getPictureForLook (look);

    // A timeout on the off look would change nothing, so none is started.
    if (timeoutMs != 0 && look != off)
        startTimer (timeoutMs);

    repaint();
}

//==============================================================================
void Led::paint (juce::Graphics& g)
{
    // The box is fixed at the top left corner: the lamp doesn't follow larger bounds.
    g.drawImageWithin (currentImage, 0, 0, lampSize, lampSize, juce::RectanglePlacement::centred, false);
}

void Led::timerCallback()
{
    // Stopped so the lamp goes out once instead of the callback repeating.
    stopTimer();
    currentImage = getPictureForLook (off);
    repaint();
}
