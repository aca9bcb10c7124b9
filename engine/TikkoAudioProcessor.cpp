#include "TikkoAudioProcessor.h"

#include "StateChunkReader.h"
#include "TikkoAudioProcessorEditor.h"

#include <string>

namespace
{
    constexpr double twoToThe63 = 9223372036854775808.0;
    constexpr double twoToThe64 = 18446744073709551616.0;

    /** A sample time in nanoseconds as a whole number, truncated toward zero. Values at or above
        2^63 wrap into the negative half as unsigned 64-bit values do; values past 2^64, below
        -2^63 or not a number give the bit pattern of 2^63. The range is tested before each
        conversion, since converting an out-of-range double to an integer is undefined.
    */
    juce::int64 toWholeNanoseconds (double x) noexcept
    {
        if (x >= -twoToThe63 && x < twoToThe63)
            return static_cast<juce::int64> (x);

        constexpr auto twoToThe63Bits = juce::uint64 { 1 } << 63;

        if (x >= twoToThe63 && x < twoToThe64)
            return static_cast<juce::int64> (static_cast<juce::uint64> (x - twoToThe63) + twoToThe63Bits);

        return static_cast<juce::int64> (twoToThe63Bits);
    }

    /** a - b modulo 2^64, read as a signed 64-bit value. */
    juce::int64 wrappingDifference (juce::int64 a, juce::int64 b) noexcept
    {
        return static_cast<juce::int64> (static_cast<juce::uint64> (a) - static_cast<juce::uint64> (b));
    }
}

//==============================================================================
TikkoAudioProcessor::TikkoAudioProcessor()
{
    initialiseMultipliers();
}

TikkoAudioProcessor::~TikkoAudioProcessor() = default;

void TikkoAudioProcessor::initialiseMultipliers()
{
    multipliers.clear();

    multipliers.emplace_back (1.0 / 64.0, "1/64");
    multipliers.emplace_back (1.0 / 32.0, "1/32");
    multipliers.emplace_back (1.0 / 16.0, "1/16");
    multipliers.emplace_back (1.0 / 8.0, "1/8");
    multipliers.emplace_back (1.0 / 4.0, "1/4");
    multipliers.emplace_back (1.0 / 3.0, "1/3");
    multipliers.emplace_back (1.0 / 2.0, "1/2");
    multipliers.emplace_back (1.0, "1");
    multipliers.emplace_back (2.0, "2");
    multipliers.emplace_back (3.0, "3");
    multipliers.emplace_back (4.0, "4");
    multipliers.emplace_back (5.0, "5");
    multipliers.emplace_back (6.0, "6");
    multipliers.emplace_back (7.0, "7");
    multipliers.emplace_back (8.0, "8");
    multipliers.emplace_back (9.0, "9");
    multipliers.emplace_back (10.0, "10");
    multipliers.emplace_back (11.0, "11");
    multipliers.emplace_back (12.0, "12");
    multipliers.emplace_back (13.0, "13");
    multipliers.emplace_back (14.0, "14");
    multipliers.emplace_back (15.0, "15");
    multipliers.emplace_back (16.0, "16");
    multipliers.emplace_back (32.0, "32");
    multipliers.emplace_back (64.0, "64");
    multipliers.emplace_back (128.0, "128");

    // Exact comparison on purpose: the default is the entry whose factor is exactly 1.
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wfloat-equal")
    for (juce::uint32 i = 0; i < multipliers.size(); ++i)
        if (multipliers[i].factor == 1.0)
            defaultMultiplierIndex = i;
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    multiplierIndex.store (defaultMultiplierIndex, std::memory_order_relaxed);
}

//==============================================================================
const juce::String TikkoAudioProcessor::getName() const                     { return "Tikko"; }

// The clock state and the lamp flags carry over stops, so there is nothing to prepare or release.
void TikkoAudioProcessor::prepareToPlay (double, int)                        {}
void TikkoAudioProcessor::releaseResources()                                {}

double TikkoAudioProcessor::getTailLengthSeconds() const                    { return 0.0; }
bool TikkoAudioProcessor::acceptsMidi() const                               { return false; }
bool TikkoAudioProcessor::producesMidi() const                              { return false; }

juce::AudioProcessorEditor* TikkoAudioProcessor::createEditor()             { return new TikkoAudioProcessorEditor (*this); }
bool TikkoAudioProcessor::hasEditor() const                                 { return true; }

int TikkoAudioProcessor::getNumPrograms()                                   { return 1; }
int TikkoAudioProcessor::getCurrentProgram()                                { return 0; }
void TikkoAudioProcessor::setCurrentProgram (int)                           {}
const juce::String TikkoAudioProcessor::getProgramName (int)                { return {}; }
void TikkoAudioProcessor::changeProgramName (int, const juce::String&)      {}

//==============================================================================
void TikkoAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    auto* currentPlayHead = getPlayHead();

    if (currentPlayHead == nullptr)
    {
        stayIdle (buffer);
        return;
    }

    const auto position = currentPlayHead->getPosition();

    if (! position.hasValue() || ! position->getIsPlaying())
    {
        stayIdle (buffer);
        return;
    }

    hostPlaying.exchange (true);
    hostLooping.exchange (position->getIsLooping());

    // A host may leave out any of these; the clock then runs with what a VST 2 host that marks
    // them invalid would give: no tempo, 4/4, position zero.
    const auto bpm = position->getBpm().orFallback (0.0);
    const auto denominator = position->getTimeSignature().orFallback (juce::AudioPlayHead::TimeSignature{}).denominator;
    const auto timeInSamples = position->getTimeInSamples().orFallback (juce::int64 { 0 });
    const auto ppqPosition = position->getPpqPosition().orFallback (0.0);

    const auto microsecondsPerSample = 1000000.0 / getSampleRate();
    const auto pulsesPerBeat = static_cast<double> (pulseRateSetting.load (std::memory_order_relaxed)
                                                    * static_cast<juce::uint32> (denominator));
    const auto factor = multipliers[multiplierIndex.load (std::memory_order_relaxed)].factor;

    // A tempo or a pulse count of zero makes the periods infinite: the clock then holds its
    // first level while the host plays.
    const auto halfPeriodSeconds = ((2.0 / pulsesPerBeat) / factor) * (30.0 / bpm);
    const auto halfPeriodNs = 1000000000.0 * halfPeriodSeconds;
    const auto fullPeriodNs = (halfPeriodSeconds * 2.0) * 1000000000.0;
    const auto resetLengthNs = 1000000000.0 * 0.02;

    const auto numChannels = buffer.getNumChannels();
    const auto numSamples = buffer.getNumSamples();
    auto* clockOut = numChannels > 0 ? buffer.getWritePointer (0) : nullptr;
    auto* resetOut = numChannels > 1 ? buffer.getWritePointer (1) : nullptr;

    for (int i = 0; i < numSamples; ++i)
    {
        // Wrapping addition: a position near the end of the 64-bit range must not overflow.
        const auto samplePosition = static_cast<juce::int64> (static_cast<juce::uint64> (timeInSamples)
                                                              + static_cast<juce::uint64> (i));
        const auto t = toWholeNanoseconds ((static_cast<double> (samplePosition) * microsecondsPerSample) * 1000.0);

        // The negated comparison restarts the period at every sample when it is not a number.
        if (! (fullPeriodNs > static_cast<double> (wrappingDifference (t, periodStartNs))) || t < periodStartNs)
            periodStartNs = t;

        const auto clockLevel = halfPeriodNs > static_cast<double> (wrappingDifference (t, periodStartNs)) ? 1.0f : -1.0f;

        if (lastPpqPosition > ppqPosition)
            resetStartNs = t;

        lastPpqPosition = ppqPosition;

        const auto resetLevel = resetLengthNs > static_cast<double> (wrappingDifference (t, resetStartNs)) ? 1.0f : -1.0f;

        if (clockOut != nullptr)
            clockOut[i] = clockLevel;

        if (resetOut != nullptr)
            resetOut[i] = resetLevel;
    }
}

void TikkoAudioProcessor::stayIdle (juce::AudioBuffer<float>& buffer)
{
    hostPlaying.exchange (false);
    hostLooping.exchange (false);

    // The VST 3 wrapper hands over output buffers that it hasn't cleared, so silence has to be
    // written here: otherwise a stopped host would hear whatever its buffers last held.
    buffer.clear();
}

//==============================================================================
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")

int TikkoAudioProcessor::getNumParameters()                                 { return 1; }
const juce::String TikkoAudioProcessor::getParameterName (int)              { return "Multiplier"; }
bool TikkoAudioProcessor::isParameterAutomatable (int) const                { return true; }

float TikkoAudioProcessor::getParameter (int)
{
    return getValueForIndex (multiplierIndex.load (std::memory_order_relaxed));
}

const juce::String TikkoAudioProcessor::getParameterText (int)
{
    return juce::String (multipliers[multiplierIndex.load (std::memory_order_relaxed)].text);
}

int TikkoAudioProcessor::getParameterNumSteps (int)
{
    return static_cast<int> (multipliers.size());
}

float TikkoAudioProcessor::getParameterDefaultValue (int)
{
    return getValueForIndex (defaultMultiplierIndex);
}

void TikkoAudioProcessor::setParameter (int parameterIndex, float newValue)
{
    if (parameterIndex != 0)
        return;

    const auto scaled = static_cast<float> (multipliers.size()) * newValue;

    // Values outside the table, NaN among them, leave the multiplier as it was.
    if (scaled > -1.0f && scaled < static_cast<float> (multipliers.size()))
        multiplierIndex.store (static_cast<juce::uint32> (static_cast<int> (scaled)), std::memory_order_relaxed);
}

JUCE_END_IGNORE_WARNINGS_GCC_LIKE

float TikkoAudioProcessor::getValueForIndex (juce::uint32 index) const
{
    return static_cast<float> (index) / static_cast<float> (multipliers.size());
}

//==============================================================================
void TikkoAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::XmlElement xml ("Tikko");
    xml.setAttribute ("ppqn", juce::String (std::to_string (pulseRateSetting.load (std::memory_order_relaxed))));
    xml.setAttribute ("multiplier", juce::String (std::to_string (multiplierIndex.load (std::memory_order_relaxed))));
    xml.setAttribute ("version", "1.0");

    // The framework's binary XML layout, written here rather than by copyXmlToBinary, which now
    // puts an XML declaration in front of the element: saved chunks stay exactly as they were.
    juce::MemoryOutputStream text;
    xml.writeTo (text, juce::XmlElement::TextFormat().singleLine().withoutHeader());

    juce::MemoryOutputStream chunk (destData, false);
    chunk.writeInt (static_cast<int> (StateChunkReader::magic));
    chunk.writeInt (static_cast<int> (text.getDataSize()));
    chunk.write (text.getData(), text.getDataSize());
    chunk.writeByte (0);
}

void TikkoAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto settings = StateChunkReader::read (data, sizeInBytes);

    if (! settings.has_value())
        return;

    // A missing or unreadable "ppqn" keeps the current setting: 0 would stop the clock.
    const auto ppqn = settings->ppqn.value_or (0);

    if (ppqn != 0)
        pulseRateSetting.store (ppqn, std::memory_order_relaxed);

    const auto index = settings->multiplier.value_or (defaultMultiplierIndex);

    if (index < multipliers.size())
        multiplierIndex.store (index, std::memory_order_relaxed);
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TikkoAudioProcessor();
}
