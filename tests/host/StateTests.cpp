// Saved state as hosts store it: the VST 2 chunk, the VST 3 component state with its VST 2-
// compatible headers, round trips of every setting through both formats, and damaged states.
#include "HostedPluginTest.h"

#include "ExpectedPlugin.h"
#include "Vst2Host.h"
#include "Vst3RawHost.h"

using namespace StateChunks;

namespace
{
    const std::vector<int> blocks { 1024, 333, 2048 };

    /** Renders with a fresh reference for the given settings and reports the first mismatch. */
    ::testing::AssertionResult playsWithSettings (PluginUnderTest& plugin, std::uint32_t pulseRate, int multiplierIndex)
    {
        ReferenceClock reference;
        reference.setSettings (pulseRate, multiplierIndex);
        SimulatedTransport transport;

        const auto rendering = render (plugin, reference, transport, 12000, blocks);

        if (findFirstMismatch (rendering) < 0)
            return ::testing::AssertionSuccess();

        return ::testing::AssertionFailure() << describeMismatch (rendering);
    }

    std::string deeplyNestedDocument (int depth)
    {
        std::string text = "<Tikko ppqn=\"24\" multiplier=\"3\">";

        for (int i = 0; i < depth; ++i)
            text += "<a>";

        for (int i = 0; i < depth; ++i)
            text += "</a>";

        return text + "</Tikko>";
    }

    Bytes truncated (const Bytes& bytes, size_t size)
    {
        return { bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t> (size) };
    }

    constexpr size_t newInstanceChunkSize = 55;

    /** What the VST 3 wrapper writes behind the processor's chunk: 8 zero bytes, its bypass state
        as a 29-byte value tree, that size as 8 bytes and the 15 characters "JUCEPrivateData". */
    constexpr size_t wrapperTrailerSize = 8 + 29 + 8 + 15;
}

//==============================================================================
TEST (Vst2State, ChunkIsTheProcessorsOwnLayout)
{
    ASSERT_NE (getSharedVst2Module().getEntryPoint(), nullptr) << getSharedVst2Module().getError();
    Vst2Instance instance (getSharedVst2Module());
    ASSERT_NE (instance.getEffect(), nullptr);

    const auto chunk = instance.getChunk();
    ASSERT_GT (chunk.size(), 9u);
    EXPECT_EQ (asText (truncated (chunk, 4)), "VC2!");
    EXPECT_EQ (readLittleEndian (chunk, 4), chunk.size() - 9);
    EXPECT_EQ (chunk.back(), 0);
    EXPECT_EQ (readSettings (chunk), (SavedSettings { 1, 7, "1.0" }));
}

TEST (Vst2State, NewInstanceHandsTheHostThe55ByteChunk)
{
    ASSERT_NE (getSharedVst2Module().getEntryPoint(), nullptr) << getSharedVst2Module().getError();
    Vst2Instance instance (getSharedVst2Module());
    ASSERT_NE (instance.getEffect(), nullptr);

    const std::string text = "<Tikko ppqn=\"1\" multiplier=\"7\" version=\"1.0\"/>";
    Bytes expected { 'V', 'C', '2', '!', 0x2E, 0x00, 0x00, 0x00 };
    expected.insert (expected.end(), text.begin(), text.end());
    expected.push_back (0);

    ASSERT_EQ (expected.size(), newInstanceChunkSize);
    EXPECT_EQ (instance.getChunk(), expected);
}

TEST (Vst3State, ComponentStateCarriesTheProcessorsChunkBehindVst2Headers)
{
    ASSERT_NE (getSharedVst3Module().getFactory(), nullptr) << getSharedVst3Module().getError();
    Vst3RawInstance instance (getSharedVst3Module());
    ASSERT_TRUE (instance.isValid());

    Vst2Instance vst2 (getSharedVst2Module());
    ASSERT_NE (vst2.getEffect(), nullptr);
    const auto vst2Chunk = vst2.getChunk();

    const auto state = instance.getComponentState();
    ASSERT_GT (state.size(), processorChunkOffset + vst2Chunk.size());

    EXPECT_EQ (readBigEndian (state, 0), fourCharCode ("VstW"));
    EXPECT_EQ (readBigEndian (state, 4), 8u);
    EXPECT_EQ (readBigEndian (state, 8), 1u);
    EXPECT_EQ (readBigEndian (state, 12), 0u);

    const auto bank = vstwHeaderSize;
    EXPECT_EQ (readBigEndian (state, bank), fourCharCode ("CcnK"));
    EXPECT_EQ (readBigEndian (state, bank + 8), fourCharCode ("FBCh"));
    EXPECT_EQ (readBigEndian (state, bank + 12), 2u);
    EXPECT_EQ (readBigEndian (state, bank + 16), static_cast<std::uint32_t> (ExpectedPlugin::uniqueId));
    EXPECT_EQ (readBigEndian (state, bank + 20), static_cast<std::uint32_t> (ExpectedPlugin::versionCode));

    // The bank's content is everything after its header: the processor's 55-byte chunk and,
    // behind it, the wrapper's private data (its bypass state).
    const auto contentSize = newInstanceChunkSize + wrapperTrailerSize;
    EXPECT_EQ (state.size(), processorChunkOffset + contentSize);
    EXPECT_EQ (readBigEndian (state, bank + bankContentSizeOffset), contentSize);
    EXPECT_EQ (readBigEndian (state, bank + 4), bankHeaderSize - 8 + contentSize);
    EXPECT_EQ (asText ({ state.end() - 15, state.end() }), "JUCEPrivateData");

    // Both deliverables save the very same processor chunk.
    ASSERT_EQ (vst2Chunk.size(), newInstanceChunkSize);
    EXPECT_EQ (extractProcessorChunk (state), vst2Chunk);
}

//==============================================================================
class HostedState : public HostedPluginTest {};

TEST_P (HostedState, EverySettingRoundTripsIntoAFreshInstance)
{
    for (const std::uint32_t pulseRate : { 1u, 8u, 24u })
    {
        for (const auto multiplierIndex : { 0, 5, 7, 13, 25 })
        {
            SCOPED_TRACE ("setting " + std::to_string (pulseRate) + ", multiplier " + std::to_string (multiplierIndex));

            plugin->restoreSettings (pulseRate, multiplierIndex);
            const auto saved = plugin->getProcessorChunk();
            ASSERT_EQ (readSettings (saved), (SavedSettings { static_cast<int> (pulseRate), multiplierIndex, "1.0" }));

            std::string error;
            auto fresh = PluginUnderTest::create (GetParam(), error);
            ASSERT_NE (fresh, nullptr) << error;
            fresh->restoreProcessorChunk (saved);

            EXPECT_EQ (fresh->getProcessorChunk(), saved);
            EXPECT_FLOAT_EQ (fresh->getMultiplierValue(), ExpectedPlugin::valueForIndex (multiplierIndex));
            EXPECT_EQ (fresh->getMultiplierText(), ExpectedPlugin::multipliers[static_cast<size_t> (multiplierIndex)].text);
            EXPECT_TRUE (playsWithSettings (*fresh, pulseRate, multiplierIndex));
        }
    }
}

TEST_P (HostedState, DamagedStateLeavesARunningInstanceUnchanged)
{
    plugin->restoreSettings (8, 13);
    const auto before = plugin->getProcessorChunk();
    ASSERT_EQ (readSettings (before), (SavedSettings { 8, 13, "1.0" }));

    // Every damaged state below would select 24 and "4" if it were taken. The framework's parser
    // accepts a document that only lacks its closing "/>", so the cuts fall before that.
    const auto other = makeProcessorChunk (24, 10);
    auto wrongMagic = other;
    wrongMagic[0] = 'X';

    struct Case
    {
        const char* name;
        Bytes chunk;
    };

    const Case cases[] {
        { "empty", {} },
        { "truncated in the magic", truncated (other, 3) },
        { "truncated after the header", truncated (other, 8) },
        { "truncated in the tag", truncated (other, 12) },
        { "truncated in an attribute", truncated (other, 30) },
        { "truncated in the last value", truncated (other, other.size() - 6) },
        { "wrong magic", wrongMagic },
        { "foreign XML", makeProcessorChunk ("<Other ppqn=\"24\" multiplier=\"10\" version=\"1.0\"/>") },
        { "not XML", makeProcessorChunk ("ppqn=24 multiplier=10") },
        { "deeply nested XML", makeProcessorChunk (deeplyNestedDocument (100000)) }
    };

    for (const auto& c : cases)
    {
        plugin->restoreProcessorChunk (c.chunk);
        EXPECT_EQ (plugin->getProcessorChunk(), before) << c.name;
    }

    EXPECT_EQ (plugin->getMultiplierText(), "7");
    EXPECT_TRUE (playsWithSettings (*plugin, 8, 13));
}

TIKKO_INSTANTIATE_FOR_EVERY_HOST (HostedState);

//==============================================================================
namespace
{
    /** A raw VST 3 instance set to 8 and "7", and the full saved state of another set to 24 and "4". */
    class Vst3Truncation : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_NE (getSharedVst3Module().getFactory(), nullptr) << getSharedVst3Module().getError();
            instance = std::make_unique<Vst3RawInstance> (getSharedVst3Module());
            ASSERT_TRUE (instance->isValid());
            ASSERT_EQ (instance->setState (makeVst3State (makeProcessorChunk (8, 13))), Steinberg::kResultOk);
            before = instance->getComponentState();

            Vst3RawInstance source (getSharedVst3Module());
            ASSERT_TRUE (source.isValid());
            source.setState (makeVst3State (makeProcessorChunk (24, 10)));
            otherState = source.getComponentState();
            chunkEnd = processorChunkOffset + extractProcessorChunk (otherState).size();
            ASSERT_GT (otherState.size(), chunkEnd);
        }

        std::unique_ptr<Vst3RawInstance> instance;
        Bytes before, otherState;
        size_t chunkEnd = 0;
    };
}

TEST_F (Vst3Truncation, StateCutBeforeTheHeadersOrInsideTheChunkChangesNothing)
{
    // The wrapper reads "VstW" only from 4 bytes on; once the 176 header bytes are there it cuts
    // the processor's chunk to the bytes present. The cuts inside the chunk are those that the
    // damaged-state check above shows the processor refusing (in the magic, after its header, in
    // the tag, in an attribute name, in the last value).
    //
    // Not tested: cuts from 4 to 175 bytes, inside the wrapper's headers. The wrapper reads the
    // VstW and bank headers without checking the size, so it reads past the host's buffer and,
    // below 176 bytes, hands the processor a negative size: a fault of the framework's wrapper
    // that the plug-in can't guard against, which crashes or reads garbage in the test process.
    for (const auto size : { size_t { 1 }, size_t { 3 }, processorChunkOffset, processorChunkOffset + 3,
                             processorChunkOffset + 8, processorChunkOffset + 12, processorChunkOffset + 30,
                             chunkEnd - 6 })
    {
        instance->setState (truncated (otherState, size));
        EXPECT_EQ (instance->getComponentState(), before) << "state cut to " << size << " bytes";
    }
}

TEST_F (Vst3Truncation, StateCutInsideTheWrappersTrailerStillRestoresTheSettings)
{
    // The processor's chunk is whole and the wrapper's private trailer, being cut, isn't found.
    instance->setState (truncated (otherState, otherState.size() - 2));
    EXPECT_EQ (readSettings (extractProcessorChunk (instance->getComponentState())), (SavedSettings { 24, 10, "1.0" }));
}
