#include "TikkoAudioProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace
{
    using Bytes = std::vector<std::uint8_t>;

    void appendLittleEndian (Bytes& bytes, std::int32_t value)
    {
        const auto bits = static_cast<std::uint32_t> (value);

        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back (static_cast<std::uint8_t> (bits >> shift));
    }

    /** The framework's chunk for an XML text, built byte by byte: "VC2!", the text's length
        (or another value for the length field), the text and a zero byte. */
    Bytes makeChunk (const std::string& text, std::int32_t lengthField, const std::string& magic = "VC2!")
    {
        Bytes bytes (magic.begin(), magic.end());
        appendLittleEndian (bytes, lengthField);
        bytes.insert (bytes.end(), text.begin(), text.end());
        bytes.push_back (0);
        return bytes;
    }

    Bytes makeChunk (const std::string& text)
    {
        return makeChunk (text, static_cast<std::int32_t> (text.size()));
    }

    Bytes saveState (TikkoAudioProcessor& processor)
    {
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        const auto* data = static_cast<const std::uint8_t*> (block.getData());
        return Bytes (data, data + block.getSize());
    }

    void restore (TikkoAudioProcessor& processor, const Bytes& chunk)
    {
        processor.setStateInformation (chunk.data(), static_cast<int> (chunk.size()));
    }

    std::string repeat (const std::string& text, int times)
    {
        std::string result;
        result.reserve (text.size() * static_cast<size_t> (times));

        for (int i = 0; i < times; ++i)
            result += text;

        return result;
    }

    //==============================================================================
    TEST (SavedState, NewProcessorWritesThe55ByteChunk)
    {
        TikkoAudioProcessor processor;
        const std::string text = "<Tikko ppqn=\"1\" multiplier=\"7\" version=\"1.0\"/>";
        ASSERT_EQ (text.size(), 46u);

        Bytes expected { 0x56, 0x43, 0x32, 0x21, 0x2E, 0x00, 0x00, 0x00 };
        expected.insert (expected.end(), text.begin(), text.end());
        expected.push_back (0);

        EXPECT_EQ (saveState (processor), expected);
    }

    TEST (SavedState, ChunkFor24PpqnAndLastMultiplier)
    {
        TikkoAudioProcessor processor;
        processor.pulseRateSetting = 24;
        processor.multiplierIndex = 25;

        EXPECT_EQ (saveState (processor), makeChunk ("<Tikko ppqn=\"24\" multiplier=\"25\" version=\"1.0\"/>", 48));
        EXPECT_EQ (saveState (processor).size(), 57u);
    }

    TEST (SavedState, SavingReplacesWhatTheBlockHeld)
    {
        TikkoAudioProcessor processor;
        juce::MemoryBlock block (300, true);
        block.fillWith (0xAB);

        processor.getStateInformation (block);
        const auto* data = static_cast<const std::uint8_t*> (block.getData());
        EXPECT_EQ (Bytes (data, data + block.getSize()), saveState (processor));
    }

    TEST (SavedState, EverySettingAndMultiplierRoundTripsIntoANewProcessor)
    {
        for (const auto setting : { 1u, 8u, 24u })
        {
            for (juce::uint32 index = 0; index < 26; ++index)
            {
                TikkoAudioProcessor saved;
                saved.pulseRateSetting = setting;
                saved.multiplierIndex = index;

                TikkoAudioProcessor restored;
                restore (restored, saveState (saved));

                EXPECT_EQ (restored.pulseRateSetting.load(), setting) << index;
                EXPECT_EQ (restored.multiplierIndex.load(), index) << setting;
            }
        }
    }

    //==============================================================================
    constexpr juce::uint32 startSetting = 8;
    constexpr juce::uint32 startIndex = 11;

    const std::string ownDocument = "<Tikko ppqn=\"24\" multiplier=\"3\" version=\"1.0\"/>";

    struct RejectedChunk
    {
        const char* name;
        Bytes chunk;
    };

    class RejectedChunks : public testing::TestWithParam<RejectedChunk>
    {
    };

    TEST_P (RejectedChunks, LeaveBothSettings)
    {
        TikkoAudioProcessor processor;
        processor.pulseRateSetting = startSetting;
        processor.multiplierIndex = startIndex;

        restore (processor, GetParam().chunk);

        EXPECT_EQ (processor.pulseRateSetting.load(), startSetting);
        EXPECT_EQ (processor.multiplierIndex.load(), startIndex);
    }

    Bytes firstBytes (const Bytes& bytes, size_t count)
    {
        return Bytes (bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t> (count));
    }

    const auto validChunk = makeChunk (ownDocument);

    INSTANTIATE_TEST_SUITE_P (
        SavedState,
        RejectedChunks,
        testing::Values (
            RejectedChunk { "Empty", {} },
            RejectedChunk { "MagicOnly", firstBytes (validChunk, 4) },
            RejectedChunk { "HeaderOnly", firstBytes (validChunk, 8) },
            RejectedChunk { "OtherMagic", makeChunk (ownDocument, 48, "VC3!") },
            RejectedChunk { "LowerCaseMagic", makeChunk (ownDocument, 48, "vc2!") },
            RejectedChunk { "LengthZero", makeChunk (ownDocument, 0) },
            RejectedChunk { "LengthMinusOne", makeChunk (ownDocument, -1) },
            RejectedChunk { "LengthMostNegative", makeChunk (ownDocument, std::numeric_limits<std::int32_t>::min()) },
            RejectedChunk { "LengthCutsTheText", makeChunk (ownDocument, 20) },
            // Chunks cut short of their recorded length, which the parser would read as
            // shorter documents: one without attributes, and one without its end.
            RejectedChunk { "CutInsideTheAttributes", firstBytes (validChunk, 8 + std::string ("<Tikko ppqn=").size()) },
            RejectedChunk { "CutBeforeTheEnd", firstBytes (validChunk, validChunk.size() - 3) },
            RejectedChunk { "UnterminatedValue", makeChunk ("<Tikko ppqn=\"24/>") },
            RejectedChunk { "MismatchedNesting", makeChunk ("<Tikko ppqn=\"24\" multiplier=\"3\"><a></Tikko>") },
            RejectedChunk { "UnclosedWithText", makeChunk ("<Tikko ppqn=\"24\" multiplier=\"3\">text") },
            RejectedChunk { "TextBeforeElement", makeChunk ("text<Tikko ppqn=\"24\" multiplier=\"3\"/>") },
            RejectedChunk { "EmptyTag", makeChunk ("<>") },
            RejectedChunk { "NotXml", makeChunk ("ppqn=24 multiplier=3") },
            RejectedChunk { "OtherTag", makeChunk ("<Tikker ppqn=\"24\" multiplier=\"3\" version=\"1.0\"/>") },
            RejectedChunk { "TagPrefix", makeChunk ("<Tikk ppqn=\"24\" multiplier=\"3\" version=\"1.0\"/>") },
            // Beyond the markup that a document of ours could hold: 65 '<'.
            RejectedChunk { "SixtyThreeChildren", makeChunk ("<Tikko ppqn=\"24\" multiplier=\"3\">" + repeat ("<c/>", 63) + "</Tikko>") },
            RejectedChunk { "DocumentType", makeChunk ("<!DOCTYPE Tikko>" + ownDocument) },
            RejectedChunk { "SelfReferencingEntity", makeChunk ("<!DOCTYPE Tikko [<!ENTITY a \"&a;\">]><Tikko ppqn=\"24\" multiplier=\"3\" version=\"&a;\"/>") },
            RejectedChunk { "EntityOfEntities", makeChunk ("<!DOCTYPE Tikko [<!ENTITY a \"xxxxxxxx\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">"
                                                           "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\">]><Tikko ppqn=\"24\" multiplier=\"3\" version=\"&c;\"/>") }),
        [] (const auto& testInfo) { return std::string (testInfo.param.name); });

    TEST (SavedState, NoDataOrANegativeSizeLeavesBothSettings)
    {
        TikkoAudioProcessor processor;
        processor.pulseRateSetting = startSetting;
        processor.multiplierIndex = startIndex;

        processor.setStateInformation (nullptr, 0);
        processor.setStateInformation (validChunk.data(), -1);

        EXPECT_EQ (processor.pulseRateSetting.load(), startSetting);
        EXPECT_EQ (processor.multiplierIndex.load(), startIndex);
    }

    //==============================================================================
    struct RestoredDocument
    {
        const char* name;
        std::string text;
        juce::uint32 expectedSetting;
        juce::uint32 expectedIndex;
    };

    class RestoredDocuments : public testing::TestWithParam<RestoredDocument>
    {
    };

    TEST_P (RestoredDocuments, GiveTheseSettings)
    {
        const auto& restored = GetParam();

        TikkoAudioProcessor processor;
        processor.pulseRateSetting = startSetting;
        processor.multiplierIndex = startIndex;

        restore (processor, makeChunk (restored.text));

        EXPECT_EQ (processor.pulseRateSetting.load(), restored.expectedSetting);
        EXPECT_EQ (processor.multiplierIndex.load(), restored.expectedIndex);
    }

    std::string document (const std::string& attributes)
    {
        return "<Tikko " + attributes + "/>";
    }

    INSTANTIATE_TEST_SUITE_P (
        SavedState,
        RestoredDocuments,
        testing::Values (
            RestoredDocument { "Own", ownDocument, 24, 3 },
            RestoredDocument { "UpperCaseTag", "<TIKKO ppqn=\"24\" multiplier=\"3\" version=\"1.0\"/>", 24, 3 },
            RestoredDocument { "LowerCaseTag", "<tikko ppqn=\"24\" multiplier=\"3\" version=\"1.0\"/>", 24, 3 },
            RestoredDocument { "MultiplierSpelledWithCapital", document ("ppqn=\"24\" Multiplier=\"3\" version=\"1.0\""), 24, 7 },
            RestoredDocument { "NoMultiplier", document ("ppqn=\"24\" version=\"1.0\""), 24, 7 },
            RestoredDocument { "LastMultiplier", document ("ppqn=\"24\" multiplier=\"25\" version=\"1.0\""), 24, 25 },
            RestoredDocument { "Multiplier26", document ("ppqn=\"24\" multiplier=\"26\" version=\"1.0\""), 24, startIndex },
            RestoredDocument { "Multiplier30", document ("ppqn=\"24\" multiplier=\"30\" version=\"1.0\""), 24, startIndex },
            RestoredDocument { "MultiplierMinusOne", document ("ppqn=\"24\" multiplier=\"-1\" version=\"1.0\""), 24, startIndex },
            RestoredDocument { "MultiplierWithoutDigits", document ("ppqn=\"24\" multiplier=\"abc\" version=\"1.0\""), 24, 0 },
            RestoredDocument { "MultiplierLeadingSpace", document ("ppqn=\"24\" multiplier=\" 12\" version=\"1.0\""), 24, 12 },
            RestoredDocument { "MultiplierTrailingLetters", document ("ppqn=\"24\" multiplier=\"12abc\" version=\"1.0\""), 24, 12 },
            RestoredDocument { "PpqnFive", document ("ppqn=\"5\" multiplier=\"3\" version=\"1.0\""), 5, 3 },
            RestoredDocument { "PpqnMinusOne", document ("ppqn=\"-1\" multiplier=\"3\" version=\"1.0\""), 4294967295u, 3 },
            RestoredDocument { "NoPpqn", document ("multiplier=\"3\" version=\"1.0\""), startSetting, 3 },
            RestoredDocument { "PpqnZero", document ("ppqn=\"0\" multiplier=\"3\" version=\"1.0\""), startSetting, 3 },
            RestoredDocument { "PpqnWithoutDigits", document ("ppqn=\"abc\" multiplier=\"3\" version=\"1.0\""), startSetting, 3 },
            RestoredDocument { "OtherVersion", document ("ppqn=\"24\" multiplier=\"3\" version=\"2.5\""), 24, 3 },
            RestoredDocument { "NoVersion", document ("ppqn=\"24\" multiplier=\"3\""), 24, 3 },
            RestoredDocument { "NoAttributes", "<Tikko/>", startSetting, 7 },
            RestoredDocument { "ExtraAttributes", document ("ppqn=\"24\" multiplier=\"3\" version=\"1.0\" colour=\"red\" ppqn2=\"8\""), 24, 3 },
            RestoredDocument { "ChildElements", "<Tikko ppqn=\"24\" multiplier=\"3\" version=\"1.0\"><a/><b x=\"1\"><c/></b></Tikko>", 24, 3 },
            RestoredDocument { "CommentAndCData", "<Tikko ppqn=\"24\" multiplier=\"3\"><!-- note --><![CDATA[<x>]]></Tikko>", 24, 3 },
            RestoredDocument { "XmlDeclaration", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + ownDocument, 24, 3 },
            // 64 '<' in all: as much markup as a restored text may hold.
            RestoredDocument { "SixtyTwoChildren", "<Tikko ppqn=\"24\" multiplier=\"3\">" + repeat ("<c/>", 62) + "</Tikko>", 24, 3 }),
        [] (const auto& testInfo) { return std::string (testInfo.param.name); });

    TEST (SavedState, BytesAfterTheChunkAreIgnored)
    {
        const std::vector<std::string> trailers { std::string (1, '\0'), "garbage", repeat ("<a>", 1000), "<!DOCTYPE x>" };

        for (const auto& trailer : trailers)
        {
            TikkoAudioProcessor processor;
            auto chunk = makeChunk (ownDocument);
            chunk.insert (chunk.end(), trailer.begin(), trailer.end());
            restore (processor, chunk);

            EXPECT_EQ (processor.pulseRateSetting.load(), 24u) << trailer.substr (0, 20);
            EXPECT_EQ (processor.multiplierIndex.load(), 3u) << trailer.substr (0, 20);
        }
    }

    //==============================================================================
    /** Restores a chunk on a thread with a small stack, as a host's worker thread may have. */
    class SmallStackRestore final : public juce::Thread
    {
    public:
        SmallStackRestore (TikkoAudioProcessor& processorToUse, const Bytes& chunkToRestore)
            : juce::Thread ("Small-stack restore", 256 * 1024),
              processor (processorToUse),
              chunk (chunkToRestore)
        {
        }

        void run() override
        {
            restore (processor, chunk);
            finished = true;
        }

        std::atomic<bool> finished { false };

    private:
        TikkoAudioProcessor& processor;
        const Bytes& chunk;
    };

    bool restoreOnSmallStack (TikkoAudioProcessor& processor, const Bytes& chunk)
    {
        SmallStackRestore thread (processor, chunk);

        if (! thread.startThread())
            return false;

        thread.waitForThreadToExit (60000);
        return thread.finished;
    }

    TEST (SavedState, HostileDocumentsAreIgnoredOnASmallStack)
    {
        const auto deepAttributes = "<Tikko ppqn=\"24\" multiplier=\"3\">";

        const std::vector<std::pair<const char*, Bytes>> hostile {
            { "100,000 nested elements", makeChunk (repeat ("<a>", 100000)) },
            { "100,000 nested elements in a document of ours",
              makeChunk (deepAttributes + repeat ("<a>", 100000) + repeat ("</a>", 100000) + "</Tikko>") },
            { "self-referencing entity",
              makeChunk ("<!DOCTYPE Tikko [<!ENTITY a \"&a;\">]><Tikko ppqn=\"24\" multiplier=\"&a;\"/>") },
        };

        for (const auto& [name, chunk] : hostile)
        {
            SCOPED_TRACE (name);

            TikkoAudioProcessor processor;
            processor.pulseRateSetting = startSetting;
            processor.multiplierIndex = startIndex;

            ASSERT_TRUE (restoreOnSmallStack (processor, chunk));
            EXPECT_EQ (processor.pulseRateSetting.load(), startSetting);
            EXPECT_EQ (processor.multiplierIndex.load(), startIndex);
        }

        // Documents of ours with a little more in them still restore on that stack.
        const std::vector<std::string> harmless {
            document ("ppqn=\"24\" multiplier=\"3\" version=\"1.0\" a=\"1\" b=\"2\" c=\"3\""),
            "<Tikko ppqn=\"24\" multiplier=\"3\" version=\"1.0\"><x/><y><z/></y><x/></Tikko>",
        };

        for (const auto& text : harmless)
        {
            TikkoAudioProcessor processor;
            ASSERT_TRUE (restoreOnSmallStack (processor, makeChunk (text)));
            EXPECT_EQ (processor.pulseRateSetting.load(), 24u) << text;
            EXPECT_EQ (processor.multiplierIndex.load(), 3u) << text;
        }
    }
}
