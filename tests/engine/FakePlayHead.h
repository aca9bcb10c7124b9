#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** A play head that answers with whatever the test put into it: a position, or none at all. */
class FakePlayHead final : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        return position;
    }

    juce::Optional<PositionInfo> position;
};
