#pragma once

#include "MultiplierEntry.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <vector>

/** The clock and reset generator: turns the host's tempo and transport into a square-wave clock
    on output channel 0 and a 20 ms reset pulse on output channel 1.

    The pulse-rate setting and the multiplier index are read and written whole by the audio
    thread, the editor and the host's parameter and state calls, without a lock. The two lamp
    flags are written by the audio thread and read by the editor.
*/
class TikkoAudioProcessor final : public juce::AudioProcessor
{
public:
    //==============================================================================
    TikkoAudioProcessor();
    ~TikkoAudioProcessor() override;

    //==============================================================================
    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    using juce::AudioProcessor::processBlock;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    //==============================================================================
    // The single host parameter "Multiplier" uses the index-based parameter calls, which the
    // framework keeps as deprecated; they are overridden here and nowhere else.
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    using juce::AudioProcessor::getParameterName;
    using juce::AudioProcessor::getParameterText;

    int getNumParameters() override;
    const juce::String getParameterName (int parameterIndex) override;
    float getParameter (int parameterIndex) override;
    const juce::String getParameterText (int parameterIndex) override;
    int getParameterNumSteps (int parameterIndex) override;
    float getParameterDefaultValue (int parameterIndex) override;
    void setParameter (int parameterIndex, float newValue) override;
    bool isParameterAutomatable (int parameterIndex) const override;
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    //==============================================================================
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    //==============================================================================
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    //==============================================================================
    /** 1, 8 or 24, for the buttons "4 ppqn", "32 ppqn" and "96 ppqn". */
    std::atomic<juce::uint32> pulseRateSetting { 1 };

private:
    // Clock state, used by the audio thread alone.
    double lastPpqPosition = 0.0;
    juce::int64 periodStartNs = 0;
    juce::int64 resetStartNs = 0;

public:
    /** Whether the host was playing, and looping, during the last block. */
    std::atomic<bool> hostPlaying { false };
    std::atomic<bool> hostLooping { false };

    /** The multiplier table: built once by the constructor, never changed afterwards. */
    std::vector<MultiplierEntry> multipliers;
    juce::uint32 defaultMultiplierIndex;

    /** Always below multipliers.size(): its readers index the table without a test. */
    std::atomic<juce::uint32> multiplierIndex;

    void initialiseMultipliers();

private:
    //==============================================================================
    void stayIdle (juce::AudioBuffer<float>& buffer);
    float getValueForIndex (juce::uint32 index) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TikkoAudioProcessor)
};
