#include "TikkoAudioProcessorEditor.h"

#include "TikkoAudioProcessor.h"

TikkoAudioProcessorEditor::TikkoAudioProcessorEditor (TikkoAudioProcessor& processorToUse)
    : juce::AudioProcessorEditor (&processorToUse),
      processor (&processorToUse)
{
    panel = std::make_unique<TikkoGUI> (processorToUse);

    // Resizing stays off, so the framework fixes the window at this size.
    setSize (300, 200);
    addAndMakeVisible (panel.get(), -1);
}

TikkoAudioProcessorEditor::~TikkoAudioProcessorEditor()
{
    panel.reset();
}
