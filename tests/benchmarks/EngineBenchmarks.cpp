/*
 * Measures the time the processor's processBlock takes on blocks of 32, 512 and 4096 samples while
 * a fake transport plays, and sets it beside a bare loop that writes a square wave into the same
 * two channels. Each benchmark reports time per block and, through a rate counter, time per
 * sample.
 */
#include "TikkoAudioProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
    constexpr double sampleRate = 48000.0;

    /** A host transport playing at 120 bpm in 4/4, moved on by each block. */
    class PlayingTransport final : public juce::AudioPlayHead
    {
    public:
        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            info.setBpm (120.0);
            info.setTimeSignature (TimeSignature { 4, 4 });
            info.setTimeInSamples (timeInSamples);
            // At 120 bpm a quarter note lasts 0.5 s, so the ppq position is the seconds times 2:
            // 48000 samples give 2.0.
            info.setPpqPosition (static_cast<double> (timeInSamples) / sampleRate * 2.0);
            info.setIsPlaying (true);
            return info;
        }

        juce::int64 timeInSamples = 0;
    };

    /** Reports the time per sample next to the time per block. */
    void countSamples (benchmark::State& state, int blockSize)
    {
        // kIsIterationInvariantRate multiplies the block size by the iteration count and divides
        // by the elapsed time, giving samples per second; kInvert turns that into seconds per
        // sample.
        state.counters["per_sample"] = benchmark::Counter (static_cast<double> (blockSize),
                                                           benchmark::Counter::kIsIterationInvariantRate
                                                               | benchmark::Counter::kInvert);
    }

    void processBlock (benchmark::State& state)
    {
        const auto blockSize = static_cast<int> (state.range (0));

        TikkoAudioProcessor processor;
        PlayingTransport transport;
        processor.setPlayConfigDetails (0, 2, sampleRate, blockSize);
        processor.setPlayHead (&transport);
        // 24 is the 96 ppqn setting, the fastest of the three.
        processor.pulseRateSetting = 24;

        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;

        for (auto _ : state)
        {
            processor.processBlock (buffer, midi);
            // Moving the transport after each block lets the next call see time advance, as a
            // playing host would show it.
            transport.timeInSamples += blockSize;
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
            benchmark::DoNotOptimize (buffer.getReadPointer (1));
            benchmark::ClobberMemory();
        }

        // The transport is destroyed before the processor, so the processor lets go of its pointer
        // to it first.
        processor.setPlayHead (nullptr);
        countSamples (state, blockSize);
    }

    /** The least that any clock could cost: a square wave written into the same two channels. */
    void plainLoop (benchmark::State& state)
    {
        const auto blockSize = static_cast<int> (state.range (0));

        juce::AudioBuffer<float> buffer (2, blockSize);
        int phase = 0;

        for (auto _ : state)
        {
            auto* clock = buffer.getWritePointer (0);
            auto* reset = buffer.getWritePointer (1);

            for (int i = 0; i < blockSize; ++i)
            {
                clock[i] = phase < 250 ? 1.0f : -1.0f;
                reset[i] = -1.0f;
                // The period is 500 samples, high for the first 250, which is 96 periods per
                // second at 48 kHz.
                phase = phase == 499 ? 0 : phase + 1;
            }

            benchmark::DoNotOptimize (clock);
            benchmark::DoNotOptimize (reset);
            benchmark::ClobberMemory();
        }

        countSamples (state, blockSize);
    }
}

BENCHMARK (processBlock)->Arg (32)->Arg (512)->Arg (4096);
BENCHMARK (plainLoop)->Arg (32)->Arg (512)->Arg (4096);

BENCHMARK_MAIN();
