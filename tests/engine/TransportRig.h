#pragma once

#include "FakePlayHead.h"
#include "TikkoAudioProcessor.h"

#include <functional>
#include <vector>

/** A processor driven like a host's transport: every block is handed the transport's current
    position through a fake play head, and the position then moves on by the block's length,
    in samples and in quarter notes at the current tempo.
*/
class TransportRig
{
public:
    explicit TransportRig (double sampleRateToUse = 44100.0);
    ~TransportRig();

    /** Both output channels as the processor wrote them; a channel the buffer didn't have
        stays empty. */
    struct Signal
    {
        std::vector<float> clock;
        std::vector<float> reset;
    };

    /** Processes numSamples samples in blocks whose sizes repeat blockSizes in turn, moving the
        transport on after each block. */
    Signal render (int numSamples, const std::vector<int>& blockSizes, int numChannels = 2);

    /** Processes one block at the current position without moving the transport. */
    void process (juce::AudioBuffer<float>& buffer);

    /** Moves the transport to a sample position, with the quarter-note position that the tempo
        gives for it. */
    void locate (juce::int64 samplePosition);

    void setSampleRate (double newSampleRate);

    double bpm = 120.0;
    juce::AudioPlayHead::TimeSignature timeSignature { 4, 4 };
    juce::int64 timeInSamples = 0;
    double ppqPosition = 0.0;
    bool playing = true;
    bool looping = false;

    /** Applied to every position before the play head reports it, to leave fields out or to
        report what a particular host would. */
    std::function<void (juce::AudioPlayHead::PositionInfo&)> adjustPosition;

    FakePlayHead playHead;
    TikkoAudioProcessor processor;

private:
    juce::AudioPlayHead::PositionInfo makePosition() const;

    double sampleRate;
    juce::MidiBuffer midi;
};
