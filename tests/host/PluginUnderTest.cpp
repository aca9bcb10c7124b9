/*
 * Sends the creation of a hosted instance to the factory for its path, and reads settings back
 * from a processor chunk. It also plays a plug-in and the reference clock side by side over the
 * same blocks. render fills a Rendering block by block and advances the transport only after both
 * have processed a block. findFirstMismatch and describeMismatch then compare the two pairs of
 * sample streams position by position.
 */
#include "PluginUnderTest.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <ostream>
#include <sstream>

std::unique_ptr<PluginUnderTest> createVst2PluginUnderTest (std::string& errorMessage);
std::unique_ptr<PluginUnderTest> createVst3JucePluginUnderTest (std::string& errorMessage);
std::unique_ptr<PluginUnderTest> createVst3RawPluginUnderTest (std::string& errorMessage);

std::string toString (HostPath path)
{
    switch (path)
    {
        case HostPath::vst2OwnHost:     return "Vst2OwnHost";
        case HostPath::vst3JuceHosting: return "Vst3JuceHosting";
        case HostPath::vst3Raw:         return "Vst3Raw";
    }

    // Reached only for a value outside the enumerators, such as one cast from an integer.
    return "unknown";
}

std::unique_ptr<PluginUnderTest> PluginUnderTest::create (HostPath path, std::string& errorMessage)
{
    switch (path)
    {
        case HostPath::vst2OwnHost:     return createVst2PluginUnderTest (errorMessage);
        case HostPath::vst3JuceHosting: return createVst3JucePluginUnderTest (errorMessage);
        case HostPath::vst3Raw:         return createVst3RawPluginUnderTest (errorMessage);
    }

    errorMessage = "unknown host path";
    return nullptr;
}

//==============================================================================
SavedSettings readSettings (const StateChunks::Bytes& processorChunk)
{
    // A null result from the framework's binary reader means the bytes are not in its layout.
    const auto xml = juce::AudioProcessor::getXmlFromBinary (processorChunk.data(), static_cast<int> (processorChunk.size()));

    // Either failure returns -1 fields and an empty version, which never equal real settings.
    if (xml == nullptr || ! xml->hasTagName ("Tikko"))
        return {};

    // A missing attribute also reads as -1, so a chunk that holds only some of the settings fails
    // the equality checks as well.
    return { xml->getIntAttribute ("ppqn", -1), xml->getIntAttribute ("multiplier", -1),
             xml->getStringAttribute ("version").toStdString() };
}

std::ostream& operator<< (std::ostream& stream, const SavedSettings& settings)
{
    return stream << "{ ppqn " << settings.pulseRate << ", multiplier " << settings.multiplierIndex
                  << ", version \"" << settings.version << "\" }";
}

//==============================================================================
void Rendering::append (const std::vector<float>& blockClock, const std::vector<float>& blockReset,
                        const std::vector<float>& refClock, const std::vector<float>& refReset)
{
    // The four streams grow in step, so one index addresses the same sample in each of them.
    clock.insert (clock.end(), blockClock.begin(), blockClock.end());
    reset.insert (reset.end(), blockReset.begin(), blockReset.end());
    expectedClock.insert (expectedClock.end(), refClock.begin(), refClock.end());
    expectedReset.insert (expectedReset.end(), refReset.begin(), refReset.end());
}

Rendering render (PluginUnderTest& plugin, ReferenceClock& reference, SimulatedTransport& transport,
                  int numSamples, const std::vector<int>& blockSizes)
{
    // Whatever a wrapper leaves unwritten shows up as this value.
    constexpr float garbage = 0.375f;

    Rendering rendering;
    size_t nextSize = 0;

    for (int done = 0; done < numSamples;)
    {
        // Block sizes cycle, and the last block is cut to what remains: 10 samples with sizes {4,
        // 3} give blocks of 4, 3 and 3.
        const auto requested = std::min (blockSizes[nextSize++ % blockSizes.size()], numSamples - done);
        // The transport may shorten a block further, so that no block crosses a loop end.
        const auto blockSize = transport.clipBlockSize (requested);

        std::vector<float> clock (static_cast<size_t> (blockSize), garbage), reset (clock);
        // The reference buffers start at zero, since the reference writes every sample in both its
        // branches.
        std::vector<float> refClock (clock.size()), refReset (clock.size());

        plugin.process (transport.state, clock.data(), reset.data(), blockSize);
        reference.process (transport.state, refClock.data(), refReset.data(), blockSize);
        rendering.append (clock, reset, refClock, refReset);

        // The transport advances only after both have processed the block, so both saw identical
        // transport state.
        transport.advance (blockSize);
        done += blockSize;
    }

    return rendering;
}

int findFirstMismatch (const Rendering& rendering)
{
    // Streams of unequal length report a mismatch at sample 0.
    if (rendering.clock.size() != rendering.expectedClock.size())
        return 0;

    for (size_t i = 0; i < rendering.clock.size(); ++i)
        if (rendering.clock[i] != rendering.expectedClock[i] || rendering.reset[i] != rendering.expectedReset[i])
            return static_cast<int> (i);

    return -1;
}

std::string describeMismatch (const Rendering& rendering)
{
    const auto index = findFirstMismatch (rendering);

    // -1 from the search means the streams are identical.
    if (index < 0)
        return "no mismatch";

    const auto i = static_cast<size_t> (index);
    std::ostringstream text;
    text << "first mismatch at sample " << index << ": clock " << rendering.clock[i] << " (expected "
         << rendering.expectedClock[i] << "), reset " << rendering.reset[i] << " (expected "
         << rendering.expectedReset[i] << ")";
    return text.str();
}
