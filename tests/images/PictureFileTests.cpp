/*
 * Runs three checks on each picture listed by PictureFiles::all(). The committed file must have
 * the expected PNG header, the bytes built into the program must equal that file, and the embedded
 * bytes must decode at the listed size, with alpha exactly when the colour type has it. Each test
 * name is the file name up to its first dot.
 */
#include "PictureFiles.h"

#include <gtest/gtest.h>

namespace
{
    class PictureFileTest : public ::testing::TestWithParam<PictureFiles::Picture>
    {
    };

    // A failed ASSERT here returns only from this helper, so the calling test goes on.
    void expectHeader (const PictureFiles::Picture& picture, const void* data, size_t size)
    {
        const auto header = PictureFiles::readHeader (data, size);
        ASSERT_TRUE (header.has_value()) << picture.fileName << " does not start like a PNG file";
        EXPECT_EQ (header->width, (uint32_t) picture.width);
        EXPECT_EQ (header->height, (uint32_t) picture.height);
        EXPECT_EQ (header->bitDepth, 8);
        EXPECT_EQ (header->colourType, picture.colourType);
        EXPECT_EQ (header->interlaceMethod, 0);
    }

    TEST_P (PictureFileTest, CommittedFileHasTheExpectedHeader)
    {
        // A missing file gives an empty block. readHeader then returns nothing, and the assertion
        // names the file.
        const auto bytes = PictureFiles::committedBytes (GetParam());
        expectHeader (GetParam(), bytes.getData(), bytes.getSize());
    }

    TEST_P (PictureFileTest, EmbeddedBytesAreTheCommittedFile)
    {
        const auto& picture = GetParam();
        const auto bytes = PictureFiles::committedBytes (picture);

        // Checking the size first separates a missing file from a file whose contents differ.
        ASSERT_GT (bytes.getSize(), 0u) << picture.fileName << " not found in " << TIKKO_IMAGES_DIR;
        EXPECT_EQ (bytes, juce::MemoryBlock (picture.embeddedData, (size_t) picture.embeddedSize));
        expectHeader (picture, picture.embeddedData, (size_t) picture.embeddedSize);
    }

    TEST_P (PictureFileTest, EmbeddedPictureDecodesAtItsSize)
    {
        const auto& picture = GetParam();
        const auto image = PictureFiles::decodeEmbedded (picture);

        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), picture.width);
        EXPECT_EQ (image.getHeight(), picture.height);
        // Colour type 6 is the one with alpha. The other listed type, 2, must decode without it.
        EXPECT_EQ (image.hasAlphaChannel(), picture.colourType == PictureFiles::truecolourWithAlpha);
    }

    std::string pictureName (const ::testing::TestParamInfo<PictureFiles::Picture>& param)
    {
        return juce::String (param.param.fileName).upToFirstOccurrenceOf (".", false, false).toStdString();
    }

    INSTANTIATE_TEST_SUITE_P (AllPictures, PictureFileTest, ::testing::ValuesIn (PictureFiles::all()), pictureName);
}
