/*
 * Lists the panel's pictures, each with its embedded data from TikkoImages, its expected size and
 * its PNG colour type. It can also find a picture by file name, load the committed copy from
 * TIKKO_IMAGES_DIR, and decode the embedded copy with JUCE. readHeader reads a PNG's leading bytes
 * directly, without decoding the image. all() builds its list once, on the first call, and named
 * and the tests hold references into that list.
 */
#include "PictureFiles.h"

#include "TikkoImages.h"

#include <cstring>
#include <stdexcept>

namespace PictureFiles
{
    namespace
    {
        // PNG stores integers most significant byte first. For example, the bytes 00 00 01 2C read
        // as 300.
        uint32_t bigEndian32 (const uint8_t* bytes)
        {
            return (uint32_t) bytes[0] << 24 | (uint32_t) bytes[1] << 16 | (uint32_t) bytes[2] << 8 | (uint32_t) bytes[3];
        }
    }

    std::optional<PngHeader> readHeader (const void* data, size_t size)
    {
        static constexpr uint8_t signature[] { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };
        // 8 signature bytes, plus a 4-byte length and a 4-byte type, plus 13 bytes of IHDR data,
        // make 29. The CRC that follows is not read.
        constexpr size_t headerEnd = 8 + 8 + 13;

        const auto* bytes = static_cast<const uint8_t*> (data);

        if (size < headerEnd || std::memcmp (bytes, signature, sizeof (signature)) != 0)
            return std::nullopt;

        // Bytes 8 to 11 hold the chunk length, which must be 13. Bytes 12 to 15 hold the chunk
        // type.
        if (bigEndian32 (bytes + 8) != 13 || std::memcmp (bytes + 12, "IHDR", 4) != 0)
            return std::nullopt;

        PngHeader header;
        // The IHDR data starts at byte 16: width, then height, then bit depth at 24 and colour
        // type at 25. Compression and filter at 26 and 27 are skipped, and interlace is at 28.
        header.width = bigEndian32 (bytes + 16);
        header.height = bigEndian32 (bytes + 20);
        header.bitDepth = bytes[24];
        header.colourType = bytes[25];
        header.interlaceMethod = bytes[28];
        return header;
    }

    const std::vector<Picture>& all()
    {
        using namespace TikkoImages;
        // A function-local static, so the language builds it once, on the first call, even if
        // several threads call together.
        static const std::vector<Picture> pictures {
            { "led_off.png", led_off_png, led_off_pngSize, 20, 20, truecolourWithAlpha },
            { "led_light_blue.png", led_light_blue_png, led_light_blue_pngSize, 20, 20, truecolourWithAlpha },
            { "led_green.png", led_green_png, led_green_pngSize, 20, 20, truecolourWithAlpha },
            { "led_amber.png", led_amber_png, led_amber_pngSize, 20, 20, truecolourWithAlpha },
            { "led_red.png", led_red_png, led_red_pngSize, 20, 20, truecolourWithAlpha },
            { "knob_strip.png", knob_strip_png, knob_strip_pngSize, 80, 10240, truecolourWithAlpha },
            { "knob_hover.png", knob_hover_png, knob_hover_pngSize, 80, 80, truecolourWithAlpha },
            { "button_dim.png", button_dim_png, button_dim_pngSize, 34, 34, truecolourWithAlpha },
            { "button_bright.png", button_bright_png, button_bright_pngSize, 34, 34, truecolourWithAlpha },
            { "background.png", background_png, background_pngSize, 300, 200, truecolour },
        };
        return pictures;
    }

    const Picture& named (const char* fileName)
    {
        for (const auto& picture : all())
            if (std::strcmp (picture.fileName, fileName) == 0)
                return picture;

        // An unknown name throws, with the name as the message. Fixtures that call named in an
        // initializer therefore fail their test.
        throw std::invalid_argument (fileName);
    }

    juce::MemoryBlock committedBytes (const Picture& picture)
    {
        juce::MemoryBlock bytes;
        // The load result is not checked, so a missing file returns the block empty. Callers
        // detect that by its size.
        juce::File (TIKKO_IMAGES_DIR).getChildFile (picture.fileName).loadFileAsData (bytes);
        return bytes;
    }

    juce::Image decodeEmbedded (const Picture& picture)
    {
        // JUCE returns an invalid Image when it cannot decode the bytes, which the tests check
        // with isValid.
        return juce::ImageFileFormat::loadFrom (picture.embeddedData, (size_t) picture.embeddedSize);
    }
}
