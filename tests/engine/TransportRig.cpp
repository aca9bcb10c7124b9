/*
 * Builds the processor's view of a host transport and runs it block by block. Before each block,
 * makePosition assembles a position from the public transport fields, lets adjustPosition change
 * it, and stores it in the fake play head that the constructor attached. render then moves
 * timeInSamples and ppqPosition on by the block's length. locate jumps to a position, and process
 * runs one block where the transport stands.
 */
#include "TransportRig.h"

#include <algorithm>

TransportRig::TransportRig (double sampleRateToUse)
    : sampleRate (sampleRateToUse)
{
    // No inputs, and the two outputs that render reads back as the clock and reset channels.
    processor.setPlayConfigDetails (0, 2, sampleRate, 4096);
    processor.setPlayHead (&playHead);
}

TransportRig::~TransportRig()
{
    processor.setPlayHead (nullptr);
}

void TransportRig::setSampleRate (double newSampleRate)
{
    sampleRate = newSampleRate;
    // Only the stored rate feeds the quarter-note arithmetic in locate and render, so both must
    // change together.
    processor.setRateAndBufferSizeDetails (sampleRate, 4096);
}

juce::AudioPlayHead::PositionInfo TransportRig::makePosition() const
{
    juce::AudioPlayHead::PositionInfo info;
    info.setBpm (bpm);
    info.setTimeSignature (timeSignature);
    info.setTimeInSamples (timeInSamples);
    info.setPpqPosition (ppqPosition);
    info.setIsPlaying (playing);
    info.setIsLooping (looping);

    if (adjustPosition != nullptr)
        adjustPosition (info);

    return info;
}

void TransportRig::locate (juce::int64 samplePosition)
{
    timeInSamples = samplePosition;
    // Derived from the tempo rather than kept separately. For example, 88200 samples at 44100 Hz
    // and 120 bpm are 2 seconds at 2 beats a second, which gives 4 quarter notes.
    ppqPosition = static_cast<double> (samplePosition) / sampleRate * bpm / 60.0;
}

void TransportRig::process (juce::AudioBuffer<float>& buffer)
{
    playHead.position = makePosition();
    processor.processBlock (buffer, midi);
}

TransportRig::Signal TransportRig::render (int numSamples, const std::vector<int>& blockSizes, int numChannels)
{
    Signal signal;
    signal.clock.reserve (numChannels > 0 ? static_cast<size_t> (numSamples) : 0);
    signal.reset.reserve (numChannels > 1 ? static_cast<size_t> (numSamples) : 0);

    // blockSizes must not be empty. Its largest entry sizes the buffer once, so that setSize below
    // only shrinks it to each block's length.
    const auto largestBlock = *std::max_element (blockSizes.begin(), blockSizes.end());
    juce::AudioBuffer<float> buffer (numChannels, largestBlock);
    size_t nextBlockSize = 0;

    for (int done = 0; done < numSamples;)
    {
        // Sizes repeat in turn and the last block is cut to what is left. Sizes {512, 1} over 600
        // samples give blocks of 512, 1, then 87.
        const auto blockSize = std::min (blockSizes[nextBlockSize], numSamples - done);
        nextBlockSize = (nextBlockSize + 1) % blockSizes.size();

        buffer.setSize (numChannels, blockSize, false, false, true);
        buffer.clear();
        process (buffer);

        if (numChannels > 0)
            signal.clock.insert (signal.clock.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + blockSize);

        if (numChannels > 1)
            signal.reset.insert (signal.reset.end(), buffer.getReadPointer (1), buffer.getReadPointer (1) + blockSize);

        done += blockSize;

        // Wrapping, so that a test can run the transport past the end of the 64-bit range.
        timeInSamples = static_cast<juce::int64> (static_cast<juce::uint64> (timeInSamples)
                                                  + static_cast<juce::uint64> (blockSize));
        // Advanced after the block, so each block is handed the position of its own first sample.
        // 512 samples at 44100 Hz and 120 bpm move the transport by about 0.0232 quarter notes.
        ppqPosition += blockSize / sampleRate * bpm / 60.0;
    }

    return signal;
}
