#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** Reads a saved-state chunk in the framework's binary XML layout: "VC2!", the text's length as
    a little-endian 32-bit integer, the UTF-8 text and a zero byte.

    Only what the restore needs is taken from the document: whether its outer element is
    "Tikko", and the two attributes "ppqn" and "multiplier". No element tree is built.
*/
class StateChunkReader final
{
public:
    /** The magic at the start of a chunk, "VC2!" read as a little-endian 32-bit integer. */
    static constexpr juce::uint32 magic = 0x21324356;

    /** The two attributes of the processor's document, each as the unsigned 32-bit value with
        the bits that juce::XmlElement::getIntAttribute gives; empty when the attribute is absent. */
    struct Settings
    {
        std::optional<juce::uint32> ppqn;
        std::optional<juce::uint32> multiplier;
    };

    /** The settings held by a chunk, or nothing when the data isn't a whole chunk whose text is a
        well-formed document with the outer element "Tikko" (compared ignoring case).

        Any bytes may be passed: the time taken grows linearly with the size, nothing outside
        the given bytes is read, and nothing is thrown.
    */
    static std::optional<Settings> read (const void* data, int sizeInBytes) noexcept;

    /** A text's integer value as juce::String::getIntValue reads it, through the C library's
        atoi: leading white space, an optional sign, decimal digits up to the first other
        character, a value beyond the 64-bit range held at its nearest end, then the low 32 bits.
        Computed without signed overflow. */
    static juce::uint32 readInteger (const char* text) noexcept;
};
