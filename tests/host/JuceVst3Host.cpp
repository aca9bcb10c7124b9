/*
 * Gives the tests one shared VST 3 format object, scans the expected bundle with it, and builds an
 * instance from the first description that the scan finds. The play head turns the transport state
 * a test sets into the position that a host reports on each block.
 */
#include "JuceVst3Host.h"

#include "ExpectedPlugin.h"

namespace JuceVst3Host
{
    juce::VST3PluginFormat& getFormat()
    {
        // A function-local static, so every caller shares one format object, created on first use.
        static juce::VST3PluginFormat format;
        return format;
    }

    juce::OwnedArray<juce::PluginDescription> findTypes()
    {
        juce::OwnedArray<juce::PluginDescription> types;
        getFormat().findAllTypesForFile (types, ExpectedPlugin::vst3BundlePath);
        return types;
    }

    std::unique_ptr<juce::AudioPluginInstance> createInstance (double sampleRate, int blockSize, juce::String& errorMessage)
    {
        const auto types = findTypes();

        // The error names the bundle that was scanned, and the early return keeps getFirst below
        // from being used on an empty array.
        if (types.isEmpty())
        {
            errorMessage = juce::String ("no plug-in type found in ") + ExpectedPlugin::vst3BundlePath;
            return nullptr;
        }

        return getFormat().createInstanceFromDescription (*types.getFirst(), sampleRate, blockSize, errorMessage);
    }
}

juce::Optional<juce::AudioPlayHead::PositionInfo> TransportPlayHead::getPosition() const
{
    PositionInfo info;
    info.setBpm (state.bpm);
    info.setTimeSignature (TimeSignature { state.numerator, state.denominator });
    info.setTimeInSamples (state.timeInSamples);
    // Seconds are derived from samples, so 88200 samples at 44100 Hz give 2.0 seconds.
    info.setTimeInSeconds (static_cast<double> (state.timeInSamples) / state.sampleRate);
    info.setPpqPosition (state.ppqPosition);
    info.setIsPlaying (state.playing);
    info.setIsLooping (state.looping);
    return info;
}
