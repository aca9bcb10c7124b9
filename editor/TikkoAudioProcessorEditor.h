#pragma once

#include "TikkoGUI.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

class TikkoAudioProcessor;

/** The plug-in window: a fixed 300 by 200 editor covered by its one panel, which does all the
    drawing and all the work with the processor. */
class TikkoAudioProcessorEditor final : public juce::AudioProcessorEditor
{
public:
    explicit TikkoAudioProcessorEditor (TikkoAudioProcessor& processorToUse);
    ~TikkoAudioProcessorEditor() override;

private:
    TikkoAudioProcessor* processor;
    std::unique_ptr<TikkoGUI> panel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TikkoAudioProcessorEditor)
};
