#pragma once

#include "ExpectedPlugin.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

/** Builds and takes apart saved states in the layouts the hosts store: the processor's chunk
    ("VC2!", little-endian text length, the XML text, a zero byte), and the VST 3 component state
    that wraps it in VST 2-compatible headers (all big-endian): "VstW", header size 8, version 1,
    bypass, then the bank "CcnK", byte size, "FBCh", version 2, fxID, fxVersion, numPrograms,
    currentProgram, 124 reserved bytes, the content size at bank offset 156 and the content at 160.
*/
namespace StateChunks
{
    using Bytes = std::vector<std::uint8_t>;

    inline constexpr size_t vstwHeaderSize = 16;
    inline constexpr size_t bankContentSizeOffset = 156;
    inline constexpr size_t bankHeaderSize = 160;
    inline constexpr size_t processorChunkOffset = vstwHeaderSize + bankHeaderSize;

    inline void appendBigEndian (Bytes& bytes, std::uint32_t value)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back (static_cast<std::uint8_t> (value >> shift));
    }

    inline std::uint32_t readBigEndian (const Bytes& bytes, size_t offset)
    {
        return (std::uint32_t { bytes[offset] } << 24) | (std::uint32_t { bytes[offset + 1] } << 16)
             | (std::uint32_t { bytes[offset + 2] } << 8) | std::uint32_t { bytes[offset + 3] };
    }

    inline std::uint32_t readLittleEndian (const Bytes& bytes, size_t offset)
    {
        return std::uint32_t { bytes[offset] } | (std::uint32_t { bytes[offset + 1] } << 8)
             | (std::uint32_t { bytes[offset + 2] } << 16) | (std::uint32_t { bytes[offset + 3] } << 24);
    }

    inline std::uint32_t fourCharCode (const char* code)
    {
        return (std::uint32_t { static_cast<unsigned char> (code[0]) } << 24) | (std::uint32_t { static_cast<unsigned char> (code[1]) } << 16)
             | (std::uint32_t { static_cast<unsigned char> (code[2]) } << 8) | std::uint32_t { static_cast<unsigned char> (code[3]) };
    }

    /** A processor chunk around any text, so tests can also hand in documents that aren't ours. */
    inline Bytes makeProcessorChunk (const std::string& xmlText)
    {
        Bytes chunk { 'V', 'C', '2', '!' };
        const auto length = static_cast<std::uint32_t> (xmlText.size());

        for (int shift = 0; shift < 32; shift += 8)
            chunk.push_back (static_cast<std::uint8_t> (length >> shift));

        chunk.insert (chunk.end(), xmlText.begin(), xmlText.end());
        chunk.push_back (0);
        return chunk;
    }

    inline std::string makeDocument (std::uint32_t pulseRateSetting, int multiplierIndex)
    {
        return "<Tikko ppqn=\"" + std::to_string (pulseRateSetting) + "\" multiplier=\""
             + std::to_string (multiplierIndex) + "\" version=\"1.0\"/>";
    }

    inline Bytes makeProcessorChunk (std::uint32_t pulseRateSetting, int multiplierIndex)
    {
        return makeProcessorChunk (makeDocument (pulseRateSetting, multiplierIndex));
    }

    /** A VST 3 component state as the wrapper writes one, without its private trailer. */
    inline Bytes makeVst3State (const Bytes& processorChunk, bool bypassed = false)
    {
        Bytes state;
        appendBigEndian (state, fourCharCode ("VstW"));
        appendBigEndian (state, 8);
        appendBigEndian (state, 1);
        appendBigEndian (state, bypassed ? 1 : 0);

        const auto chunkSize = static_cast<std::uint32_t> (processorChunk.size());
        appendBigEndian (state, fourCharCode ("CcnK"));
        appendBigEndian (state, static_cast<std::uint32_t> (bankHeaderSize - 8) + chunkSize);
        appendBigEndian (state, fourCharCode ("FBCh"));
        appendBigEndian (state, 2);
        appendBigEndian (state, static_cast<std::uint32_t> (ExpectedPlugin::uniqueId));
        appendBigEndian (state, static_cast<std::uint32_t> (ExpectedPlugin::versionCode));
        state.resize (vstwHeaderSize + bankContentSizeOffset, 0);
        appendBigEndian (state, chunkSize);
        state.insert (state.end(), processorChunk.begin(), processorChunk.end());
        return state;
    }

    /** The processor's chunk inside a VST 3 component state, by the length in its own header;
        empty when the state is too short to hold it. */
    inline Bytes extractProcessorChunk (const Bytes& vst3State)
    {
        if (vst3State.size() < processorChunkOffset + 8)
            return {};

        const auto chunkSize = readLittleEndian (vst3State, processorChunkOffset + 4) + 9;

        if (vst3State.size() < processorChunkOffset + chunkSize)
            return {};

        const auto first = vst3State.begin() + static_cast<std::ptrdiff_t> (processorChunkOffset);
        return { first, first + static_cast<std::ptrdiff_t> (chunkSize) };
    }

    inline std::string asText (const Bytes& bytes)
    {
        return { bytes.begin(), bytes.end() };
    }
}
