// Fuzz target for the state restore: every input is handed to setStateInformation as a host
// hands it a project's chunk, and the processor must come out of it with settings it can run
// with. Run by hand for longer (README.md, Test).

#include "TikkoAudioProcessor.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

namespace
{
    struct Settings
    {
        juce::uint32 pulseRate;
        juce::uint32 multiplier;

        bool operator== (const Settings& other) const
        {
            return pulseRate == other.pulseRate && multiplier == other.multiplier;
        }
    };

    Settings getSettings (const TikkoAudioProcessor& processor)
    {
        return { processor.pulseRateSetting.load(), processor.multiplierIndex.load() };
    }

    void setSettings (TikkoAudioProcessor& processor, Settings settings)
    {
        processor.pulseRateSetting = settings.pulseRate;
        processor.multiplierIndex = settings.multiplier;
    }

    // An abort is a crash to libFuzzer: it saves the input and stops.
    void require (bool holds, const char* invariant)
    {
        if (! holds)
        {
            std::fprintf (stderr, "state invariant broken: %s\n", invariant);
            std::abort();
        }
    }

    /** A decimal number as std::to_string writes a 32-bit unsigned one: digits only, no leading
        zero, no more than fits. */
    std::optional<juce::uint32> readNumber (std::string_view& text)
    {
        size_t length = 0;
        std::uint64_t value = 0;

        while (length < text.size() && text[length] >= '0' && text[length] <= '9' && length < 11)
            value = value * 10 + static_cast<std::uint64_t> (text[length++] - '0');

        if (length == 0 || (length > 1 && text[0] == '0') || value > 0xffffffffu)
            return std::nullopt;

        text.remove_prefix (length);
        return static_cast<juce::uint32> (value);
    }

    bool readLiteral (std::string_view& text, std::string_view literal)
    {
        if (text.substr (0, literal.size()) != literal)
            return false;

        text.remove_prefix (literal.size());
        return true;
    }

    /** The settings of a chunk in exactly the form getStateInformation writes: "VC2!", the text's
        length as a little-endian 32-bit number, the text, a zero byte. Matched here by hand, not
        by the reader under test. */
    std::optional<Settings> readOwnChunk (const std::uint8_t* data, size_t size)
    {
        if (size < 9 || std::memcmp (data, "VC2!", 4) != 0 || data[size - 1] != 0)
            return std::nullopt;

        const auto length = static_cast<size_t> (data[4]) | static_cast<size_t> (data[5]) << 8
                          | static_cast<size_t> (data[6]) << 16 | static_cast<size_t> (data[7]) << 24;

        if (length != size - 9)
            return std::nullopt;

        std::string_view text (reinterpret_cast<const char*> (data + 8), length);
        Settings settings {};

        if (! readLiteral (text, "<Tikko ppqn=\""))
            return std::nullopt;

        if (const auto pulseRate = readNumber (text))
            settings.pulseRate = *pulseRate;
        else
            return std::nullopt;

        if (! readLiteral (text, "\" multiplier=\""))
            return std::nullopt;

        if (const auto multiplier = readNumber (text))
            settings.multiplier = *multiplier;
        else
            return std::nullopt;

        if (! readLiteral (text, "\" version=\"1.0\"/>") || ! text.empty())
            return std::nullopt;

        return settings;
    }
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    // Two processors for the whole run: a new one per input costs more than the restore itself.
    // Each input starts from settings set here, so that what it changed can be compared.
    static TikkoAudioProcessor processor;
    static TikkoAudioProcessor second;

    const auto tableSize = static_cast<juce::uint32> (processor.multipliers.size());

    // Away from the defaults, so that a restore that falls back to a default is seen.
    const Settings before { 8, 3 };
    setSettings (processor, before);

    processor.setStateInformation (data, static_cast<int> (std::min<size_t> (size, 0x7fffffff)));

    const auto after = getSettings (processor);
    require (after.multiplier < tableSize, "the multiplier index stays in the table");
    require (after.pulseRate != 0, "the pulse-rate setting never becomes 0");

    if (const auto own = readOwnChunk (data, size))
    {
        require (after.pulseRate == (own->pulseRate != 0 ? own->pulseRate : before.pulseRate),
                 "an own chunk restores its pulse rate, or keeps the setting for 0");
        require (after.multiplier == (own->multiplier < tableSize ? own->multiplier : before.multiplier),
                 "an own chunk restores its multiplier, or keeps the entry for one beyond the table");
    }

    juce::MemoryBlock written;
    processor.getStateInformation (written);

    const auto writtenSettings = readOwnChunk (static_cast<const std::uint8_t*> (written.getData()), written.getSize());
    require (writtenSettings.has_value() && *writtenSettings == after,
             "getStateInformation writes the own chunk of the current settings");

    // The second processor starts elsewhere, so that a chunk it ignored shows.
    setSettings (second, { after.pulseRate == 24 ? 1u : 24u, (after.multiplier + 1) % tableSize });
    second.setStateInformation (written.getData(), static_cast<int> (written.getSize()));
    require (getSettings (second) == after, "what getStateInformation writes restores the same settings");

    return 0;
}
