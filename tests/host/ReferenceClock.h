#pragma once

#include "SimulatedTransport.h"

#include <cstdint>

/** What the processor must write for a sequence of blocks, from the clock's rules: sample times in
    whole nanoseconds on the host's timeline, a period restarting once a full period has passed or
    when the time jumps back before its start, +1 for the first half period; a 20 ms reset pulse
    from the first sample of a block whose quarter-note position lies below the last played one's.
    While the host doesn't play the wrapper hands back silence.

    The tests check it against the worked figures first (periods of 11,025 samples at 120 bpm,
    pulses of 882 samples), so the wrappers are compared with a model that is itself pinned down.
*/
class ReferenceClock
{
public:
    void setSettings (std::uint32_t pulseRateSetting, int multiplierIndex);

    /** The transport is what the processor sees, after the wrapper's conversions. */
    void process (const TransportState& transport, float* clock, float* reset, int numSamples);

private:
    std::uint32_t pulseRate = 1;
    int multiplier = 7;
    double lastPpqPosition = 0.0;
    std::int64_t periodStartNs = 0;
    std::int64_t resetStartNs = 0;
};
