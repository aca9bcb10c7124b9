#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <optional>
#include <vector>

// Access to the panel's pictures as the plug-in embeds them and as they are committed in the
// source tree, and the few PNG facts the tests read straight from the bytes.
namespace PictureFiles
{
    constexpr int truecolour = 2;
    constexpr int truecolourWithAlpha = 6;

    struct PngHeader
    {
        uint32_t width = 0;
        uint32_t height = 0;
        int bitDepth = 0;
        int colourType = 0;
        int interlaceMethod = 0;
    };

    // The IHDR chunk of a PNG file, which the format puts first; nothing if the bytes don't
    // start with a PNG signature and an IHDR chunk of the right length.
    std::optional<PngHeader> readHeader (const void* data, size_t size);

    struct Picture
    {
        const char* fileName;
        const char* embeddedData;
        int embeddedSize;
        int width;
        int height;
        int colourType;
    };

    const std::vector<Picture>& all();
    const Picture& named (const char* fileName);

    juce::MemoryBlock committedBytes (const Picture& picture);
    juce::Image decodeEmbedded (const Picture& picture);
}
