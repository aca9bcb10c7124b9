/*
 * Builds and drives the plug-in's panel. The constructor creates the children, gives the knob one
 * step per entry of the processor's multiplier table and switches on the button for the stored
 * pulse rate. paint refreshes the lamps and brings the knob and its text back in step with the
 * processor. buttonClicked and sliderValueChanged pass the user's changes to the processor. Knob
 * and parameter values share one scale: an index divided by the table's size.
 */
#include "TikkoGUI.h"

#include "TikkoAudioProcessor.h"
#include "TikkoImages.h"

namespace
{
    // The strip's number of frames; a vertical strip's frame height is its height divided by this.
    constexpr juce::uint32 knobFrameCount = 128;
    constexpr int panelWidth = 300;
    constexpr int panelHeight = 200;

    constexpr juce::uint32 ppqn4Setting = 1;
    constexpr juce::uint32 ppqn32Setting = 8;
    // Stored as the processor's pulse-rate setting, which processBlock multiplies by the time
    // signature's denominator: 24 with a denominator of 4 gives 96 pulses per beat.
    constexpr juce::uint32 ppqn96Setting = 24;

    // Shared by all three buttons, so switching one on switches the other two off.
    constexpr int pulseRateRadioGroup = 1;
}

//==============================================================================
TikkoGUI::TikkoGUI (TikkoAudioProcessor& processorToUse)
    : processor (&processorToUse)
{
    knobStripImage = juce::ImageCache::getFromMemory (TikkoImages::knob_strip_png, TikkoImages::knob_strip_pngSize);
    knobHoverImage = juce::ImageCache::getFromMemory (TikkoImages::knob_hover_png, TikkoImages::knob_hover_pngSize);

    addPulseRateButton (ppqn4Button, "4 ppqn");
    addPulseRateButton (ppqn32Button, "32 ppqn");
    addPulseRateButton (ppqn96Button, "96 ppqn");

    playingLed = std::make_unique<Led>();
    addAndMakeVisible (playingLed.get(), -1);

    loopingLed = std::make_unique<Led>();
    addAndMakeVisible (loopingLed.get(), -1);

    multiplierKnob = std::make_unique<GraphicKnob> (&knobStripImage, knobFrameCount, false);
    addAndMakeVisible (multiplierKnob.get(), -1);

    multiplierLabel = std::make_unique<juce::Label> ("new label", TRANS ("1"));
    addAndMakeVisible (multiplierLabel.get(), -1);
    multiplierLabel->setFont (juce::Font (11.2f, juce::Font::plain));
    multiplierLabel->setJustificationType (juce::Justification::centred);
    multiplierLabel->setEditable (false, false, false);
    multiplierLabel->setColour (juce::Label::textColourId, juce::Colour (0x8dffffff));

    backgroundImage = juce::ImageCache::getFromMemory (TikkoImages::background_png, TikkoImages::background_pngSize);

    // One knob position for each table entry, k / count, the last entry at the top of the range.
    const auto count = static_cast<double> (processor->multipliers.size());
    // With the table's 26 entries the range runs from 0 to 25/26 in steps of 1/26, and the default
    // entry, factor 1 at index 7, sits at 7/26.
    multiplierKnob->setRange (0.0, (count - 1.0) / count, 1.0 / count);

    // Reports the current multiplier to the host once, after construction, when it isn't the
    // first entry (the knob starts at 0, so only then does the value change).
    const auto index = processor->multiplierIndex.load (std::memory_order_relaxed);
    // Divided in float and then widened, the same way paint and the processor's getValueForIndex
    // compute it.
    multiplierKnob->setValue (static_cast<double> (static_cast<float> (index) / static_cast<float> (processor->multipliers.size())),
                              juce::sendNotificationAsync);
    multiplierKnob->hoverImage = &knobHoverImage;
    // The asynchronous notification from setValue above is delivered later from the message loop,
    // so this listener, added after it, still receives it.
    multiplierKnob->addListener (this);

    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    multiplierLabel->setText (processor->getParameterText (0), juce::dontSendNotification);
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    ppqn4Button->setClickingTogglesState (true);
    ppqn32Button->setClickingTogglesState (true);
    ppqn96Button->setClickingTogglesState (true);

    // Switching the matching button on stores its setting again, so anything other than the
    // three settings becomes the "4 ppqn" one.
    const auto setting = processor->pulseRateSetting.load (std::memory_order_relaxed);
    auto* buttonToSwitchOn = setting == ppqn32Setting ? ppqn32Button.get()
                           : setting == ppqn96Setting ? ppqn96Button.get()
                                                      : ppqn4Button.get();
    // Needs the buttons' listener and radio group in place first; addPulseRateButton sets both.
    buttonToSwitchOn->setToggleState (true, juce::sendNotification);

    // Last, because setSize calls resized, which places every child.
    setSize (panelWidth, panelHeight);
}

TikkoGUI::~TikkoGUI()
{
    // reset() clears each pointer before it deletes the child.
    ppqn4Button.reset();
    ppqn32Button.reset();
    ppqn96Button.reset();
    playingLed.reset();
    loopingLed.reset();
    multiplierKnob.reset();
    multiplierLabel.reset();
}

void TikkoGUI::addPulseRateButton (std::unique_ptr<juce::ImageButton>& button, const juce::String& name)
{
    button = std::make_unique<juce::ImageButton> (name);
    addAndMakeVisible (button.get(), -1);
    button->setRadioGroupId (pulseRateRadioGroup, juce::sendNotification);
    button->addListener (this);

    // After the first call ImageCache::getFromMemory returns the cached image, so the three
    // buttons share the same pictures.
    const auto dim = juce::ImageCache::getFromMemory (TikkoImages::button_dim_png, TikkoImages::button_dim_pngSize);
    const auto bright = juce::ImageCache::getFromMemory (TikkoImages::button_bright_png, TikkoImages::button_bright_pngSize);
    const auto noOverlay = juce::Colour (0x00000000);

    // A hit-test threshold of 0 makes the whole button area take the mouse, transparent
    // pixels included.
    button->setImages (false, true, true,
                       dim, 0.8f, noOverlay,
                       dim, 0.8f, noOverlay,
                       bright, 1.0f, noOverlay,
                       0.0f);
}

//==============================================================================
void TikkoGUI::paint (juce::Graphics& g)
{
    // A timeout of 0 means the lamps never go out by themselves; the next paint sets them again.
    playingLed->setState (processor->hostPlaying.load() ? Led::green : Led::off, 0);
    loopingLed->setState (processor->hostLooping.load() ? Led::amber : Led::off, 0);

    // Follows a multiplier changed by the host or a restored state, without telling the host.
    const auto parameterValue = static_cast<double> (static_cast<float> (processor->multiplierIndex.load (std::memory_order_relaxed))
                                                     / static_cast<float> (processor->multipliers.size()));

    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wfloat-equal")
    const auto knobIsInStep = parameterValue == multiplierKnob->getValue();
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    if (! knobIsInStep)
    {
        multiplierKnob->setValue (parameterValue, juce::dontSendNotification);

        JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
        multiplierLabel->setText (processor->getParameterText (0), juce::dontSendNotification);
        JUCE_END_IGNORE_WARNINGS_GCC_LIKE
    }

    g.fillAll (juce::Colours::white);
    g.setColour (juce::Colours::black);
    // Scaled to fit 300 by 200 with its proportions kept and centred; the white fill shows
    // wherever the picture doesn't reach.
    g.drawImageWithin (backgroundImage, 0, 0, panelWidth, panelHeight, juce::RectanglePlacement::centred, false);
}

void TikkoGUI::resized()
{
    ppqn4Button->setBounds (213, 64, 34, 34);
    ppqn32Button->setBounds (213, 94, 34, 34);
    ppqn96Button->setBounds (212, 124, 34, 34);
    playingLed->setBounds (18, 94, 20, 20);
    loopingLed->setBounds (18, 121, 20, 20);
    multiplierKnob->setBounds (110, 73, 80, 80);
    multiplierLabel->setBounds (110, 150, 80, 24);
}

//==============================================================================
void TikkoGUI::buttonClicked (juce::Button* button)
{
    juce::uint32 setting = 0;

    if (button == ppqn4Button.get())
        setting = ppqn4Setting;
    else if (button == ppqn32Button.get())
        setting = ppqn32Setting;
    else if (button == ppqn96Button.get())
        setting = ppqn96Setting;
    else
        return;

    // Shows the chosen button held down and the other two released, on top of the radio group's
    // toggle states.
    ppqn4Button->setState (setting == ppqn4Setting ? juce::Button::buttonDown : juce::Button::buttonNormal);
    ppqn32Button->setState (setting == ppqn32Setting ? juce::Button::buttonDown : juce::Button::buttonNormal);
    ppqn96Button->setState (setting == ppqn96Setting ? juce::Button::buttonDown : juce::Button::buttonNormal);

    processor->pulseRateSetting.store (setting, std::memory_order_relaxed);
}

void TikkoGUI::sliderValueChanged (juce::Slider* slider)
{
    if (slider != multiplierKnob.get())
        return;

    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    processor->setParameterNotifyingHost (0, static_cast<float> (multiplierKnob->getValue()));
    // Read after setParameter has stored the index, so the text matches the new entry.
    multiplierLabel->setText (processor->getParameterText (0), juce::dontSendNotification);
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
}
