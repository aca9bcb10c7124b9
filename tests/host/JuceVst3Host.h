#pragma once

#include "SimulatedTransport.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

/** Loads tikko.vst3 through the framework's VST 3 hosting, as a JUCE-based host does. */
namespace JuceVst3Host
{
    juce::VST3PluginFormat& getFormat();

    /** The types that scanning the bundle finds. */
    juce::OwnedArray<juce::PluginDescription> findTypes();

    /** A new instance, or nullptr with the reason in errorMessage. */
    std::unique_ptr<juce::AudioPluginInstance> createInstance (double sampleRate, int blockSize, juce::String& errorMessage);
}

/** A play head that reports the transport a test sets. */
class TransportPlayHead final : public juce::AudioPlayHead
{
public:
    TransportState state;

    juce::Optional<PositionInfo> getPosition() const override;
};
