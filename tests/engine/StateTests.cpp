/*
 * Tests how TikkoAudioProcessor saves pulseRateSetting and multiplierIndex into a chunk and
 * restores them through setStateInformation. Chunks are built byte by byte with makeChunk and
 * passed in by restore, and both settings are read back afterwards. Parameterised suites list
 * three kinds of chunk: rejected chunks that must leave both settings as they were, documents that
 * must restore to stated values, and hostile chunks that must finish within a time limit on a
 * thread with a 64 KiB stack. The last suite checks StateChunkReader::readInteger bit for bit
 * against the framework's own integer reading.
 */
#include "TikkoAudioProcessor.h"

#include <gtest/gtest.h>

#include "StateChunkReader.h"

#include <pthread.h>

#include <chrono>
#include <cstdint>
#include <future>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{
    using Bytes = std::vector<std::uint8_t>;

    // Writes the low byte first. The cast to unsigned keeps a negative value's two's-complement
    // bits, so -1 gives four 0xFF bytes and 46 gives 0x2E followed by three zeros.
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
        // The magic is written as passed in, so cases can supply other four-byte strings and check
        // that it is compared exactly, case included.
        Bytes bytes (magic.begin(), magic.end());
        // The length field is taken from the caller and not from the text, so a chunk can claim a
        // zero, negative or too-short length.
        appendLittleEndian (bytes, lengthField);
        bytes.insert (bytes.end(), text.begin(), text.end());
        // The zero byte is not counted in the length field. A 46-byte text therefore gives a
        // 55-byte chunk: 4 + 4 + 46 + 1.
        bytes.push_back (0);
        return bytes;
    }

    // Builds a chunk whose length field matches its text, as a saved chunk's does.
    Bytes makeChunk (const std::string& text)
    {
        return makeChunk (text, static_cast<std::int32_t> (text.size()));
    }

    // Copies the saved block into a byte vector so whole chunks can be compared with EXPECT_EQ and
    // printed when they differ.
    Bytes saveState (TikkoAudioProcessor& processor)
    {
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        const auto* data = static_cast<const std::uint8_t*> (block.getData());
        return Bytes (data, data + block.getSize());
    }

    void restore (TikkoAudioProcessor& processor, const Bytes& chunk)
    {
        // setStateInformation takes an int size, so the vector's size is narrowed here.
        processor.setStateInformation (chunk.data(), static_cast<int> (chunk.size()));
    }

    std::string repeat (const std::string& text, int times)
    {
        std::string result;
        // A count of zero gives an empty string.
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
        // Pins the text's size so the header's 0x2E length byte below matches it: 8 header bytes,
        // 46 text bytes and the zero byte make 55.
        ASSERT_EQ (text.size(), 46u);

        Bytes expected { 0x56, 0x43, 0x32, 0x21, 0x2E, 0x00, 0x00, 0x00 };
        expected.insert (expected.end(), text.begin(), text.end());
        expected.push_back (0);

        // A new processor saves its defaults, setting 1 and index 7.
        EXPECT_EQ (saveState (processor), expected);
    }

    TEST (SavedState, ChunkFor24PpqnAndLastMultiplier)
    {
        TikkoAudioProcessor processor;
        processor.pulseRateSetting = 24;
        processor.multiplierIndex = 25;

        // Each value gains one digit, so the text is 48 bytes and the chunk grows to 57.
        EXPECT_EQ (saveState (processor), makeChunk ("<Tikko ppqn=\"24\" multiplier=\"25\" version=\"1.0\"/>", 48));
        EXPECT_EQ (saveState (processor).size(), 57u);
    }

    TEST (SavedState, SavingReplacesWhatTheBlockHeld)
    {
        TikkoAudioProcessor processor;
        // The block starts with 300 bytes of 0xAB. If saving appended to it or left the tail in
        // place, the block would differ from a fresh save in size or content.
        juce::MemoryBlock block (300, true);
        block.fillWith (0xAB);

        processor.getStateInformation (block);
        const auto* data = static_cast<const std::uint8_t*> (block.getData());
        EXPECT_EQ (Bytes (data, data + block.getSize()), saveState (processor));
    }

    TEST (SavedState, EverySettingAndMultiplierRoundTripsIntoANewProcessor)
    {
        // Covers three settings with every index from 0 to 25, which is 78 pairs. Each pair is
        // restored into a fresh processor.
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
    // The start values differ from both the defaults (1, 7) and the documents' usual values (24,
    // 3). That lets a test tell an untouched setting from a defaulted or restored one.
    constexpr juce::uint32 startIndex = 11;

    // Restores to setting 24 and index 3. Its text is 47 bytes, and most cases below are built
    // from it.
    const std::string ownDocument = "<Tikko ppqn=\"24\" multiplier=\"3\" version=\"1.0\"/>";

    // Wraps the given attributes in an empty Tikko element.
    std::string document (const std::string& attributes)
    {
        return "<Tikko " + attributes + "/>";
    }

    struct RejectedChunk
    {
        const char* name;
        Bytes chunk;
    };

    class RejectedChunks : public testing::TestWithParam<RejectedChunk>
    {
    };

    // Checks that neither setting changes. This also rules out a restore that applies one value
    // and then gives up.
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
        // count must not exceed bytes.size().
        return Bytes (bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t> (count));
    }

    // The prefixes of this well-formed chunk give the cut-short cases.
    const auto validChunk = makeChunk (ownDocument);

    // The cases cover the header (too short, other or lower-case magic, a zero, negative or
    // too-small length field), data cut short of its length, malformed XML, root tags other than
    // Tikko in some case, document types, entities and references, invalid UTF-8, and anything
    // beside the single root element. For example, LengthCutsTheText records 20 of the 47 text
    // bytes, which ends partway through the second attribute's name. TextEndsAtAZeroByte is
    // rejected because its length field counts the whole text. Each name becomes a test name, so
    // names must be letters, digits or underscores.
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
            // More elements than a restored document may hold: 64.
            RejectedChunk { "SixtyThreeChildren", makeChunk ("<Tikko ppqn=\"24\" multiplier=\"3\">" + repeat ("<c/>", 63) + "</Tikko>") },
            RejectedChunk { "DocumentType", makeChunk ("<!DOCTYPE Tikko>" + ownDocument) },
            RejectedChunk { "SelfReferencingEntity", makeChunk ("<!DOCTYPE Tikko [<!ENTITY a \"&a;\">]><Tikko ppqn=\"24\" multiplier=\"3\" version=\"&a;\"/>") },
            RejectedChunk { "EntityOfEntities", makeChunk ("<!DOCTYPE Tikko [<!ENTITY a \"xxxxxxxx\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">"
                                                           "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\">]><Tikko ppqn=\"24\" multiplier=\"3\" version=\"&c;\"/>") },
            RejectedChunk { "DocumentTypeAfterDeclaration", makeChunk ("<?xml version=\"1.0\"?><!DOCTYPE Tikko []>" + ownDocument) },
            // Texts that aren't well-formed, each in a document that would otherwise restore.
            RejectedChunk { "InvalidUtf8InValue", makeChunk (document ("ppqn=\"24\" multiplier=\"3\" version=\"1.0\xFF\"")) },
            RejectedChunk { "InvalidUtf8InText", makeChunk ("<Tikko ppqn=\"24\" multiplier=\"3\">\xFF</Tikko>") },
            RejectedChunk { "OverlongUtf8", makeChunk (document ("ppqn=\"24\" multiplier=\"3\" version=\"\xC0\xAF\"")) },
            RejectedChunk { "Utf8Surrogate", makeChunk (document ("ppqn=\"24\" multiplier=\"3\" version=\"\xED\xA0\x80\"")) },
            RejectedChunk { "Utf8CutAtTheEnd", makeChunk (ownDocument + "\xE2\x82") },
            RejectedChunk { "CharacterReferenceLeftOpen", makeChunk (document ("ppqn=\"24\" multiplier=\"3\" version=\"&#x41\"")) },
            RejectedChunk { "CharacterReferenceToNothing", makeChunk (document ("ppqn=\"24\" multiplier=\"3\" version=\"&#0;\"")) },
            RejectedChunk { "UndeclaredEntity", makeChunk (document ("ppqn=\"24\" multiplier=\"3\" version=\"&v;\"")) },
            RejectedChunk { "BareAmpersandBeforeMarkup", makeChunk ("<Tikko ppqn=\"24\" multiplier=\"3\">&<b>&#x41;</Tikko>") },
            RejectedChunk { "RepeatedAttribute", makeChunk (document ("ppqn=\"24\" multiplier=\"3\" ppqn=\"8\"")) },
            RejectedChunk { "UnquotedValue", makeChunk (document ("ppqn=24 multiplier=\"3\"")) },
            RejectedChunk { "TextAfterElement", makeChunk (ownDocument + "text") },
            RejectedChunk { "SecondElement", makeChunk (ownDocument + "<Tikko/>") },
            RejectedChunk { "DeclarationNotAtTheStart", makeChunk ("\n<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + ownDocument) },
            RejectedChunk { "TextEndsAtAZeroByte", makeChunk ("<Tikko ppqn=\"24\"" + std::string (1, '\0') + " multiplier=\"3\"/>") }),
        [] (const auto& testInfo) { return std::string (testInfo.param.name); });

    // A null pointer with size 0 and a valid chunk passed with size -1 must each leave both
    // settings unchanged.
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
        // Where this is startSetting or startIndex, the restore must leave that setting untouched.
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

    // The tag name matches Tikko in any case, and the version is not checked. A missing multiplier
    // gives the default index 7, while an index read beyond 25 leaves the start index. A missing
    // ppqn, or one read as 0, leaves the start setting, but any other value is taken: -1 becomes
    // 4294967295. A value with no digits reads as 0, which is a valid index but not a setting. In
    // PpqnTwoToThe32, 4294967296 cuts to 0 and so leaves the setting, while 4294967298 cuts to
    // index 2. In MostNegativeInteger, -2147483648 gives 2147483648, which is taken as a setting
    // but is out of range as an index.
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
            // 63 elements: as many as a restored document may hold.
            RestoredDocument { "SixtyTwoChildren", "<Tikko ppqn=\"24\" multiplier=\"3\">" + repeat ("<c/>", 62) + "</Tikko>", 24, 3 },
            // The layouts that earlier builds and the framework's own writer give.
            RestoredDocument { "EarlierBuildLayout", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n" + ownDocument + "\r\n", 24, 3 },
            RestoredDocument { "BlankLinesAfterDeclaration", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n\n" + ownDocument, 24, 3 },
            RestoredDocument { "FrameworkWriterLayout", "<?xml version=\"1.0\" encoding=\"UTF-8\"?> " + ownDocument, 24, 3 },
            RestoredDocument { "Whitespace", "\n  <Tikko\n\tppqn = \"24\"\r\n multiplier='3'\n  version=\"1.0\" />\n\n", 24, 3 },
            RestoredDocument { "WhitespaceInValues", document ("ppqn=\"\n 24\" multiplier=\"\t3\""), 24, 3 },
            RestoredDocument { "CommentsAround", "<!-- saved -->\n" + ownDocument + "\n<!-- end -->", 24, 3 },
            RestoredDocument { "TextInElement", "<Tikko ppqn=\"24\" multiplier=\"3\">text &amp; more</Tikko>", 24, 3 },
            RestoredDocument { "PredefinedEntitiesInValues", document ("ppqn=\"24\" multiplier=\"3\" version=\"&lt;&amp;&gt;&quot;&apos;\""), 24, 3 },
            RestoredDocument { "CharacterReferencesInValues", document ("ppqn=\"&#50;&#x34;\" multiplier=\"&#x33;\" version=\"&#x1F3B5;\""), 24, 3 },
            RestoredDocument { "NonAsciiInOtherAttribute", document ("ppqn=\"24\" multiplier=\"3\" name=\"M\xC3\xBCller \xE2\x99\xAA \xF0\x9F\x8E\xB5\""), 24, 3 },
            RestoredDocument { "ProcessingInstructions", "<?tool a?>" + std::string ("<Tikko ppqn=\"24\" multiplier=\"3\"><?x?>b<?y z?></Tikko>") + "<?tool b?>", 24, 3 },
            RestoredDocument { "ByteOrderMark", "\xEF\xBB\xBF" + ownDocument, 24, 3 },
            // The framework reads integers with the C library's atoi, whose value is then cut to
            // 32 bits: "+" is a sign, and a value beyond 64 bits is held at the range's end.
            RestoredDocument { "PpqnWithPlus", document ("ppqn=\"+5\" multiplier=\"+4\""), 5, 4 },
            RestoredDocument { "PpqnTwoToThe32", document ("ppqn=\"4294967296\" multiplier=\"4294967298\""), startSetting, 2 },
            RestoredDocument { "MostNegativeInteger", document ("ppqn=\"-2147483648\" multiplier=\"-2147483648\""), 2147483648u, startIndex },
            RestoredDocument { "BeyondSixtyFourBits", document ("ppqn=\"99999999999999999999\" multiplier=\"-99999999999999999999\""), 4294967295u, 0 }),
        [] (const auto& testInfo) { return std::string (testInfo.param.name); });

    // Bytes past the recorded length are not parsed. A zero byte, trailing text, a thousand
    // unclosed elements and a document type, several of which are rejected inside the text, leave
    // the restore as it is with the plain chunk.
    TEST (SavedState, BytesAfterTheChunkAreIgnored)
    {
        const std::vector<std::string> trailers { std::string (1, '\0'), "garbage", repeat ("<a>", 1000), "<!DOCTYPE x>" };

        for (const auto& trailer : trailers)
        {
            TikkoAudioProcessor processor;
            auto chunk = makeChunk (ownDocument);
            chunk.insert (chunk.end(), trailer.begin(), trailer.end());
            restore (processor, chunk);

            // Failure messages show only the start of a trailer, since one trailer runs to 3000
            // bytes.
            EXPECT_EQ (processor.pulseRateSetting.load(), 24u) << trailer.substr (0, 20);
            EXPECT_EQ (processor.multiplierIndex.load(), 3u) << trailer.substr (0, 20);
        }
    }

    //==============================================================================
    struct Settings
    {
        juce::uint32 pulseRateSetting;
        juce::uint32 multiplierIndex;

        bool operator== (const Settings& other) const
        {
            return pulseRateSetting == other.pulseRateSetting && multiplierIndex == other.multiplierIndex;
        }
    };

    // Google Test uses this overload to print a Settings that fails an EXPECT_EQ.
    void PrintTo (const Settings& settings, std::ostream* stream)
    {
        *stream << "{ " << settings.pulseRateSetting << ", " << settings.multiplierIndex << " }";
    }

    // Small enough that a parser recursing once per element of a deep document would run out of
    // stack.
    constexpr size_t smallStackSize = 64 * 1024;
    constexpr auto restoreTimeLimit = std::chrono::seconds (10);

    /** Restores a chunk into a processor set to startSetting and startIndex, on a thread with a
        64 KiB stack as a host's worker thread may have, and gives the settings afterwards; or
        nothing when the restore hasn't finished within the time limit. Such a thread is detached
        and left running with the processor and the chunk it uses, so that a hang fails the test
        instead of stopping the run; the process ends the thread when it exits. */
    std::optional<Settings> restoreOnSmallStack (const Bytes& chunk)
    {
        // Holds everything the worker uses in one shared object. A detached thread therefore keeps
        // its processor, chunk and promise alive after this function returns.
        struct Job
        {
            TikkoAudioProcessor processor;
            Bytes chunk;
            std::promise<void> finished;
        };

        auto job = std::make_shared<Job>();
        job->processor.pulseRateSetting = startSetting;
        job->processor.multiplierIndex = startIndex;
        job->chunk = chunk;
        // The future stays here, and the worker only sets the promise.
        auto finished = job->finished.get_future();

        // A lambda without captures converts to the plain function pointer that pthread_create
        // takes.
        const auto run = [] (void* threadsJob) -> void*
        {
            // Takes ownership of the heap-allocated shared_ptr handed over as void*. The thread's
            // reference to Job is dropped when it returns.
            const std::unique_ptr<std::shared_ptr<Job>> owned (static_cast<std::shared_ptr<Job>*> (threadsJob));
            auto& ownJob = **owned;
            restore (ownJob.processor, ownJob.chunk);
            // Set only after restore returns, so a ready future means both settings are final.
            ownJob.finished.set_value();
            return nullptr;
        };

        pthread_attr_t attributes;
        pthread_attr_init (&attributes);
        pthread_attr_setstacksize (&attributes, smallStackSize);

        // The thread's reference lives on the heap because the thread may outlive this call. If
        // the thread is never created, the unique_ptr frees it.
        auto threadsJob = std::make_unique<std::shared_ptr<Job>> (job);
        pthread_t thread;
        const auto created = pthread_create (&thread, &attributes, run, threadsJob.get());
        pthread_attr_destroy (&attributes);

        if (created != 0)
        {
            ADD_FAILURE() << "no thread: " << created;
            return {};
        }

        // Ownership passes to the thread only once the thread exists.
        threadsJob.release();

        // Waits at most restoreTimeLimit. A restore that hangs gives an empty result, and the
        // caller's ASSERT fails.
        if (finished.wait_for (restoreTimeLimit) != std::future_status::ready)
        {
            pthread_detach (thread);
            return {};
        }

        // Joined only after the promise is set, so the join waits no longer than the thread takes
        // to return.
        pthread_join (thread, nullptr);
        return Settings { job->processor.pulseRateSetting.load(), job->processor.multiplierIndex.load() };
    }

    // Reads two hex digits per byte. A trailing odd digit is ignored, and std::stoi throws on a
    // pair that isn't hex.
    Bytes fromHex (const std::string& hex)
    {
        Bytes bytes;

        for (size_t i = 0; i + 1 < hex.size(); i += 2)
            bytes.push_back (static_cast<std::uint8_t> (std::stoi (hex.substr (i, 2), nullptr, 16)));

        return bytes;
    }

    struct HostileChunk
    {
        const char* name;
        Bytes chunk;
        Settings expected;
    };

    class HostileChunks : public testing::TestWithParam<HostileChunk>
    {
    };

    TEST_P (HostileChunks, RestoreInTimeOnASmallStack)
    {
        const auto settings = restoreOnSmallStack (GetParam().chunk);

        ASSERT_TRUE (settings.has_value()) << "the restore took longer than the time limit";
        EXPECT_EQ (*settings, GetParam().expected);
    }

    // The expected result for a chunk that must be rejected.
    constexpr Settings unchanged { startSetting, startIndex };
    // The values that ownDocument restores.
    constexpr Settings restored { 24, 3 };

    // Its 100000 nested elements go far past the 63 a restored document may hold, so it must leave
    // both settings unchanged, and do so in time.
    const std::string deepDocument = "<Tikko ppqn=\"24\" multiplier=\"3\">" + repeat ("<a>", 100000) + repeat ("</a>", 100000) + "</Tikko>";

    // Cases given in hex are raw bytes. In the larger EntityOfEntities, c expands to 1000 × 1000
    // references of a, each 1000 characters, so full expansion would be 10^9 bytes. The last three
    // cases are documents of ours that must still restore on the small stack.
    INSTANTIATE_TEST_SUITE_P (
        SavedState,
        HostileChunks,
        testing::Values (
            // Chunks that drove the framework's parser out of bounds or into an endless loop.
            HostileChunk { "InvalidUtf8AfterMarkup", fromHex ("56433221040000003c613eff00"), unchanged },
            HostileChunk { "ProcessingInstructionInOwnDocument",
                           fromHex ("564332213c0000003c54696b6b6f207070716e3d22323422206d756c7469706c6965723d2233222076657273696f6e3d22312e30223e3c3f783f3e623c2f54696b6b6f3e00"),
                           restored },
            HostileChunk { "CharacterReferenceLeftOpenAfterEntity", fromHex ("56433221110000003c613e263c623e26237834313b3c2f613e00"), unchanged },
            // The same kinds in documents of ours.
            HostileChunk { "InvalidUtf8AtTheEnd", makeChunk ("<Tikko ppqn=\"24\" multiplier=\"3\">\xFF"), unchanged },
            HostileChunk { "ProcessingInstructionsInNestedElements",
                           makeChunk ("<Tikko ppqn=\"24\" multiplier=\"3\"><a><?x?><b><?y?></b></a><?z?></Tikko>"), restored },
            HostileChunk { "ReferenceTextThatLooksLikeMarkup", makeChunk ("<Tikko ppqn=\"24\" multiplier=\"3\">&amp;#x41&lt;b&gt;&amp;</Tikko>"), restored },
            HostileChunk { "CharacterReferenceLeftOpenAtTheEnd", makeChunk ("<Tikko ppqn=\"24\" multiplier=\"3\">&#x4"), unchanged },
            // Nesting and entity expansion, which would take the stack or the time.
            HostileChunk { "HundredThousandOpenElements", makeChunk (repeat ("<a>", 100000)), unchanged },
            HostileChunk { "HundredThousandNestedElementsInADocumentOfOurs", makeChunk (deepDocument), unchanged },
            HostileChunk { "SelfReferencingEntity", makeChunk ("<!DOCTYPE Tikko [<!ENTITY a \"&a;\">]><Tikko ppqn=\"24\" multiplier=\"&a;\"/>"), unchanged },
            HostileChunk { "EntityOfEntities", makeChunk ("<!DOCTYPE Tikko [<!ENTITY a \"" + repeat ("x", 1000) + "\"><!ENTITY b \"" + repeat ("&a;", 1000)
                                                          + "\"><!ENTITY c \"" + repeat ("&b;", 1000) + "\">]><Tikko ppqn=\"24\" version=\"&c;\"/>"), unchanged },
            // Documents of ours with a little more in them still restore on that stack.
            HostileChunk { "ExtraAttributes", makeChunk (document ("ppqn=\"24\" multiplier=\"3\" version=\"1.0\" a=\"1\" b=\"2\" c=\"3\"")), restored },
            HostileChunk { "NestedChildren", makeChunk ("<Tikko ppqn=\"24\" multiplier=\"3\" version=\"1.0\"><x/><y><z/></y><x/></Tikko>"), restored },
            HostileChunk { "LongText", makeChunk ("<Tikko ppqn=\"24\" multiplier=\"3\">" + repeat ("text &amp; <!-- c --> <![CDATA[<x>]]>", 100000) + "</Tikko>"), restored }),
        [] (const auto& testInfo) { return std::string (testInfo.param.name); });

    //==============================================================================
    struct IntegerReading
    {
        const char* text;
        // The expected 32-bit pattern, written in hex where the value has wrapped.
        juce::uint32 bits;
    };

    class IntegerReadings : public testing::TestWithParam<IntegerReading>
    {
    };

    TEST_P (IntegerReadings, GiveTheFrameworksBits)
    {
        const auto& reading = GetParam();

        EXPECT_EQ (StateChunkReader::readInteger (reading.text), reading.bits);
        // Also compares against the framework's getIntValue cut to 32 bits, so the table and the
        // framework cannot drift apart.
        EXPECT_EQ (StateChunkReader::readInteger (reading.text), static_cast<juce::uint32> (juce::String::fromUTF8 (reading.text).getIntValue()));
    }

    // 4294967303 is 2^32 + 7, so its low 32 bits give 7. -2147483649 wraps to 0x7FFFFFFF.
    // 9223372036854775808 is one past the 64-bit maximum and is held there, and that maximum's low
    // 32 bits are all ones. Negative overflows are held at the 64-bit minimum, whose low bits give
    // 0. A sign must sit directly before the digits, so "- 1", "--1" and "+-1" read as 0. Cases
    // are named by index because their texts contain characters a test name can't.
    INSTANTIATE_TEST_SUITE_P (
        SavedState,
        IntegerReadings,
        testing::Values (
            IntegerReading { "", 0 },
            IntegerReading { "0", 0 },
            IntegerReading { "24", 24 },
            IntegerReading { "007", 7 },
            IntegerReading { " \t\n\v\f\r12", 12 },
            IntegerReading { "12abc", 12 },
            IntegerReading { "1 2", 1 },
            IntegerReading { "abc", 0 },
            IntegerReading { "0x1A", 0 },
            IntegerReading { "+5", 5 },
            IntegerReading { "-1", 0xFFFFFFFF },
            IntegerReading { "- 1", 0 },
            IntegerReading { "--1", 0 },
            IntegerReading { "+-1", 0 },
            IntegerReading { "\xC2\xA0" "5", 0 },
            IntegerReading { "2147483647", 0x7FFFFFFF },
            IntegerReading { "2147483648", 0x80000000 },
            IntegerReading { "-2147483648", 0x80000000 },
            IntegerReading { "-2147483649", 0x7FFFFFFF },
            IntegerReading { "4294967295", 0xFFFFFFFF },
            IntegerReading { "4294967296", 0 },
            IntegerReading { "4294967303", 7 },
            IntegerReading { "9223372036854775807", 0xFFFFFFFF },
            IntegerReading { "9223372036854775808", 0xFFFFFFFF },
            IntegerReading { "-9223372036854775808", 0 },
            IntegerReading { "-9223372036854775809", 0 },
            IntegerReading { "99999999999999999999999999", 0xFFFFFFFF },
            IntegerReading { "-99999999999999999999999999", 0 }),
        [] (const auto& testInfo) { return "case" + std::to_string (testInfo.index); });
}
