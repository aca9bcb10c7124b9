/*
 * Computes, sample by sample, the clock and reset signals the plug-in must output for the given
 * settings and transport. It outputs silence when the transport is stopped; otherwise a square
 * wave and a 20 ms reset pulse. Their phases carry across process calls in periodStartNs,
 * resetStartNs and lastPpqPosition.
 */
#include "ReferenceClock.h"

#include "ExpectedPlugin.h"

#include <algorithm>

void ReferenceClock::setSettings (std::uint32_t pulseRateSetting, int multiplierIndex)
{
    pulseRate = pulseRateSetting;
    multiplier = multiplierIndex;
}

void ReferenceClock::process (const TransportState& transport, float* clock, float* reset, int numSamples)
{
    if (! transport.playing)
    {
        std::fill (clock, clock + numSamples, 0.0f);
        std::fill (reset, reset + numSamples, 0.0f);
        return;
    }

    const auto microsecondsPerSample = 1000000.0 / transport.sampleRate;
    const auto pulsesPerBeat = static_cast<double> (pulseRate * static_cast<std::uint32_t> (transport.denominator));
    const auto factor = ExpectedPlugin::multipliers[static_cast<size_t> (multiplier)].factor;
    // For example, pulse rate 1, denominator 4, factor 1 and 120 bpm give 0.5 × 0.25, a half
    // period of 0.125 s.
    const auto halfPeriodSeconds = ((2.0 / pulsesPerBeat) / factor) * (30.0 / transport.bpm);
    const auto halfPeriodNs = 1000000000.0 * halfPeriodSeconds;
    const auto fullPeriodNs = (halfPeriodSeconds * 2.0) * 1000000000.0;
    const auto pulseLengthNs = 1000000000.0 * 0.02;

    for (int i = 0; i < numSamples; ++i)
    {
        // The tests' positions are small and never negative here, so plain arithmetic is exact.
        const auto t = static_cast<std::int64_t> ((static_cast<double> (transport.timeInSamples + i) * microsecondsPerSample) * 1000.0);

        // A new period starts once a full period has passed, or when time has jumped backwards.
        if (! (fullPeriodNs > static_cast<double> (t - periodStartNs)) || t < periodStartNs)
            periodStartNs = t;

        // A falling ppq position, as at a loop jump, restarts the reset pulse.
        if (lastPpqPosition > transport.ppqPosition)
            resetStartNs = t;

        lastPpqPosition = transport.ppqPosition;

        clock[i] = halfPeriodNs > static_cast<double> (t - periodStartNs) ? 1.0f : -1.0f;
        reset[i] = pulseLengthNs > static_cast<double> (t - resetStartNs) ? 1.0f : -1.0f;
    }
}
