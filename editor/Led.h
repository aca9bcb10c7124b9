#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A 20 by 20 indicator lamp: off, or lit in one of four colours, optionally going out by itself
    after a timeout.

    Every call of setState asks for a repaint, also when the look doesn't change; the panel that
    owns the lamps relies on that to keep repainting itself while it is shown.
*/
class Led final : public juce::Component,
                  public juce::Timer
{
public:
    //==============================================================================
    enum Look
    {
        off = 0,
        lightBlue = 1,
        green = 2,
        amber = 3,
        red = 4
    };

    Led();
    ~Led() override;

    /** Shows the look's picture (any value other than 1 to 4 shows the lamp off). When both the
        look and the timeout are non-zero, the lamp goes out after timeoutMs milliseconds.
    */
    void setState (int look, int timeoutMs);

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void timerCallback() override;

private:
    //==============================================================================
    juce::Image currentImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Led)
};
