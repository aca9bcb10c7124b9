#pragma once

#include <cstdint>

/** The host's transport as one block sees it. */
struct TransportState
{
    double sampleRate = 44100.0;
    double bpm = 120.0;
    int numerator = 4;
    int denominator = 4;
    std::int64_t timeInSamples = 0;
    double ppqPosition = 0.0;
    bool playing = true;
    bool looping = false;
};

/** A transport that a test moves like a host does: it plays forward block by block and, while
    looping, jumps back to the loop start when a block reaches the loop end. */
class SimulatedTransport
{
public:
    TransportState state;

    void moveTo (std::int64_t samplePosition)
    {
        state.timeInSamples = samplePosition;
        state.ppqPosition = static_cast<double> (samplePosition) / state.sampleRate * state.bpm / 60.0;
    }

    /** Loops between two sample positions; hosts split blocks at the loop end. */
    void setLoop (std::int64_t startSample, std::int64_t endSample)
    {
        loopStart = startSample;
        loopEnd = endSample;
        state.looping = true;
    }

    /** The longest block, at most the requested length, that doesn't cross the loop end. */
    int clipBlockSize (int requested) const
    {
        if (! state.looping || ! state.playing || state.timeInSamples >= loopEnd)
            return requested;

        const auto untilLoopEnd = loopEnd - state.timeInSamples;
        return untilLoopEnd < requested ? static_cast<int> (untilLoopEnd) : requested;
    }

    void advance (int numSamples)
    {
        if (! state.playing)
            return;

        moveTo (state.timeInSamples + numSamples);

        if (state.looping && state.timeInSamples == loopEnd)
            moveTo (loopStart);
    }

private:
    std::int64_t loopStart = 0;
    std::int64_t loopEnd = 0;
};
