// Instances coming and going: many created and released in a row, and many at once, each with
// its own settings, all playing the same transport block by block.
#include "HostedPluginTest.h"

#include "ExpectedPlugin.h"

namespace
{
    // One instance's saved settings: a pulse rate and an index into the expected multiplier table.
    struct Setting
    {
        std::uint32_t pulseRate;
        int multiplierIndex;
    };

    // Spreads the settings over the instances from the instance number alone. Instance 4 gets
    // pulse rate 8, since 4 % 3 is 1, and index 28 taken modulo numMultipliers, so neighbouring
    // instances differ in both settings.
    Setting settingFor (int instanceNumber)
    {
        static constexpr std::uint32_t pulseRates[] { 1, 8, 24 };
        return { pulseRates[instanceNumber % 3], (instanceNumber * 7) % ExpectedPlugin::numMultipliers };
    }

    // Keeps each plug-in beside its own reference clock, so that the two advance together over the
    // same blocks.
    struct InstanceWithReference
    {
        std::unique_ptr<PluginUnderTest> plugin;
        ReferenceClock reference;
        Setting setting;
    };
}

class Lifecycle : public HostedPluginTest {};

TEST_P (Lifecycle, FiftyInstancesCreatedAndReleasedInARow)
{
    // Releases the fixture's own instance first, so that only the loop's instance is alive on each
    // pass.
    plugin.reset();

    for (int i = 0; i < 50; ++i)
    {
        std::string error;
        auto instance = PluginUnderTest::create (GetParam(), error);
        ASSERT_NE (instance, nullptr) << "instance " << i << ": " << error;

        const auto setting = settingFor (i);
        instance->restoreSettings (setting.pulseRate, setting.multiplierIndex);

        ReferenceClock expected;
        expected.setSettings (setting.pulseRate, setting.multiplierIndex);
        // A fresh transport for each instance, so each rendering starts from the beginning rather
        // than where the previous instance stopped.
        SimulatedTransport fromStart;

        // Renders 3000 samples in blocks of 1000 and 511 used in turn: 1000, 511 and 1000, then
        // 489 for what is left, unless the transport cuts a block at a loop end.
        const auto rendering = render (*instance, expected, fromStart, 3000, { 1000, 511 });
        ASSERT_EQ (findFirstMismatch (rendering), -1) << "instance " << i << ": " << describeMismatch (rendering);
    }
}

TEST_P (Lifecycle, SixteenInstancesPlaySideBySideWithTheirOwnSettings)
{
    // All sixteen instances are created before any of them plays, so their lifetimes overlap for
    // the whole run.
    std::vector<InstanceWithReference> instances (16);

    for (int i = 0; i < 16; ++i)
    {
        auto& entry = instances[static_cast<size_t> (i)];
        std::string error;
        entry.plugin = PluginUnderTest::create (GetParam(), error);
        ASSERT_NE (entry.plugin, nullptr) << "instance " << i << ": " << error;

        entry.setting = settingFor (i);
        entry.plugin->restoreSettings (entry.setting.pulseRate, entry.setting.multiplierIndex);
        entry.reference.setSettings (entry.setting.pulseRate, entry.setting.multiplierIndex);
    }

    const std::vector<int> blockSizes { 256, 1000, 13, 4096 };
    std::vector<Rendering> renderings (instances.size());

    for (size_t block = 0; block < 24; ++block)
    {
        const auto blockSize = blockSizes[block % blockSizes.size()];

        for (size_t i = 0; i < instances.size(); ++i)
        {
            // All four buffers start at 0.375, the value render also uses to expose samples that a
            // wrapper leaves unwritten.
            std::vector<float> clock (static_cast<size_t> (blockSize), 0.375f), reset (clock), refClock (clock), refReset (clock);
            instances[i].plugin->process (transport.state, clock.data(), reset.data(), blockSize);
            instances[i].reference.process (transport.state, refClock.data(), refReset.data(), blockSize);
            renderings[i].append (clock, reset, refClock, refReset);
        }

        // The transport advances once per block, after every instance has played that block, so
        // all sixteen see the same transport state.
        transport.advance (blockSize);
    }

    for (size_t i = 0; i < instances.size(); ++i)
    {
        EXPECT_EQ (findFirstMismatch (renderings[i]), -1)
            << "instance " << i << " (" << instances[i].setting.pulseRate << ", " << instances[i].setting.multiplierIndex
            << "): " << describeMismatch (renderings[i]);
        // Also checks that the state each instance saves still holds its own settings after
        // playing.
        EXPECT_EQ (readSettings (instances[i].plugin->getProcessorChunk()),
                   (SavedSettings { static_cast<int> (instances[i].setting.pulseRate), instances[i].setting.multiplierIndex, "1.0" }));
    }
}

// Runs every test of this suite once for each host path.
TIKKO_INSTANTIATE_FOR_EVERY_HOST (Lifecycle);
