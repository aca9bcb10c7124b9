#pragma once

#include "GraphicKnob.h"
#include "Led.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class TikkoAudioProcessor;

/** The plug-in window's 300 by 200 panel: three pulse-rate buttons, the playing and looping
    lamps, and the multiplier knob with its text.

    The panel has no timer: each paint sets both lamps, each lamp asks for a repaint when it is
    set, so the panel keeps repainting itself, and following the processor, while it is shown.
    It reads the pulse-rate setting only when it is built, so a restored state moves the clock
    but not the buttons until the window is opened again.
*/
class TikkoGUI final : public juce::Component,
                       public juce::Slider::Listener,
                       public juce::Button::Listener
{
public:
    //==============================================================================
    explicit TikkoGUI (TikkoAudioProcessor& processorToUse);
    ~TikkoGUI() override;

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void resized() override;

    void sliderValueChanged (juce::Slider* slider) override;
    void buttonClicked (juce::Button* button) override;

private:
    //==============================================================================
    TikkoAudioProcessor* processor;

    // The knob draws these two through plain pointers: they are declared before it so that
    // they outlive it, and the destructor deletes the knob before they are released.
    juce::Image knobStripImage;
    juce::Image knobHoverImage;

    std::unique_ptr<juce::ImageButton> ppqn4Button;
    std::unique_ptr<juce::ImageButton> ppqn32Button;
    std::unique_ptr<juce::ImageButton> ppqn96Button;
    std::unique_ptr<Led> playingLed;
    std::unique_ptr<Led> loopingLed;
    std::unique_ptr<GraphicKnob> multiplierKnob;
    std::unique_ptr<juce::Label> multiplierLabel;

    juce::Image backgroundImage;

    //==============================================================================
    void addPulseRateButton (std::unique_ptr<juce::ImageButton>& button, const juce::String& name);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TikkoGUI)
};
