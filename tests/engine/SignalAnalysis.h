#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

/** Helpers that read the clock and reset signals back from rendered samples, without knowing
    how the processor made them. */
namespace SignalAnalysis
{
    /** One clock period as seen in the output: a run of +1.0 followed by a run of -1.0. */
    struct Period
    {
        size_t start = 0;
        size_t high = 0;
        size_t low = 0;

        size_t length() const noexcept     { return high + low; }
    };

    /** The number of samples from index `from` on that hold the same value as that sample. */
    inline size_t runLength (const std::vector<float>& signal, size_t from)
    {
        auto end = from;

        while (end < signal.size() && signal[end] == signal[from])
            ++end;

        return end - from;
    }

    /** The periods that begin at or after `from` and end before the signal does; a period
        begins at the first sample if it is +1.0, and wherever -1.0 turns into +1.0. */
    inline std::vector<Period> completePeriods (const std::vector<float>& signal, size_t from = 0)
    {
        std::vector<Period> periods;
        auto start = from;

        while (start < signal.size() && signal[start] != 1.0f)
            ++start;

        while (start < signal.size() && signal[start] == 1.0f)
        {
            Period period;
            period.start = start;
            period.high = runLength (signal, start);

            const auto lowStart = start + period.high;

            if (lowStart >= signal.size() || signal[lowStart] != -1.0f)
                break;

            period.low = runLength (signal, lowStart);
            const auto next = lowStart + period.low;

            if (next >= signal.size())
                break;

            periods.push_back (period);
            start = next;
        }

        return periods;
    }

    inline bool holdsOnlyPlusAndMinusOne (const std::vector<float>& signal)
    {
        return std::all_of (signal.begin(), signal.end(), [] (float v) { return v == 1.0f || v == -1.0f; });
    }
}
