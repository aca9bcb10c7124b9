// The parameter "Multiplier" as each host sees and moves it: descriptions, texts, automation
// taking effect in its block, the value 1.0 that selects nothing, and the wrapper's own "Bypass".
#include "HostedPluginTest.h"

#include "ExpectedPlugin.h"
#include "JuceVst3Host.h"
#include "Vst2Host.h"
#include "Vst3RawHost.h"

using ExpectedPlugin::valueForIndex;

namespace
{
    // Block sizes that render uses in turn; the small odd 97 makes the block edges fall at
    // irregular sample positions.
    const std::vector<int> blocks { 441, 1024, 97 };
    // Indices spread across the multiplier table, from 0 up to 25.
    const std::vector<int> multiplierSpread { 0, 5, 7, 13, 22, 25 };
}

class HostedParameter : public HostedPluginTest {};

TEST_P (HostedParameter, AutomationTakesEffectInTheBlockItComesWith)
{
    // Plays a first stretch at the default settings, so the automation arrives in the middle of a
    // run rather than at sample 0.
    render (*plugin, reference, transport, 10000, blocks);

    for (const auto index : { 8, 0, 25, 13 })
    {
        SCOPED_TRACE ("multiplier index " + std::to_string (index));
        // The reference switches to the new index at once and keeps pulse rate 1. Any block that
        // still uses the old entry after the automation therefore fails the comparison.
        plugin->automateMultiplier (valueForIndex (index));
        reference.setSettings (1, index);

        const auto rendering = render (*plugin, reference, transport, 15000, blocks);
        EXPECT_EQ (findFirstMismatch (rendering), -1) << describeMismatch (rendering);
        EXPECT_FLOAT_EQ (plugin->getMultiplierValue(), valueForIndex (index));
        EXPECT_EQ (plugin->getMultiplierText(), ExpectedPlugin::multipliers[static_cast<size_t> (index)].text);
    }
}

TEST_P (HostedParameter, ValueOneLeavesTheEntryUnchanged)
{
    // Index 13 is selected first, so that the unchanged entry can be told apart from the default
    // entry, whose text is "1".
    plugin->automateMultiplier (valueForIndex (13));
    reference.setSettings (1, 13);
    render (*plugin, reference, transport, 5000, blocks);

    // What a host's automation lane sends at its top.
    plugin->automateMultiplier (1.0f);

    const auto rendering = render (*plugin, reference, transport, 20000, blocks);
    EXPECT_EQ (findFirstMismatch (rendering), -1) << describeMismatch (rendering);
    // Still the text of index 13, not the text of the last entry.
    EXPECT_EQ (plugin->getMultiplierText(), "7");
    // The saved state also keeps index 13, so the value 1.0 changed neither the processing nor the
    // settings.
    EXPECT_EQ (readSettings (plugin->getProcessorChunk()), (SavedSettings { 1, 13, "1.0" }));
}

TEST_P (HostedParameter, TextIsTheCurrentEntrysText)
{
    // Before any automation, the text is that of the default entry.
    EXPECT_EQ (plugin->getMultiplierText(), "1");

    for (const auto index : multiplierSpread)
    {
        plugin->automateMultiplier (valueForIndex (index));
        // One short block lets the automation take effect, since it applies from the next block
        // processed, before the text is read.
        std::vector<float> clock (64), reset (64);
        plugin->process (transport.state, clock.data(), reset.data(), 64);

        EXPECT_EQ (plugin->getMultiplierText(), ExpectedPlugin::multipliers[static_cast<size_t> (index)].text) << index;
    }
}

TIKKO_INSTANTIATE_FOR_EVERY_HOST (HostedParameter);

//==============================================================================
TEST (Vst2Parameter, OpcodesAndParameterCallsReachTheMultiplier)
{
    // The module is shared across tests; a null entry point means it failed to load, and its error
    // says why.
    ASSERT_NE (getSharedVst2Module().getEntryPoint(), nullptr) << getSharedVst2Module().getError();
    Vst2Instance instance (getSharedVst2Module());
    ASSERT_NE (instance.getEffect(), nullptr);
    auto* effect = instance.getEffect();

    EXPECT_EQ (instance.getString (effGetParamName, 0), "Multiplier");
    EXPECT_EQ (instance.getString (effGetParamLabel, 0), "");
    EXPECT_EQ (instance.getString (effGetParamDisplay, 0), "1");
    EXPECT_EQ (instance.dispatch (effCanBeAutomated, 0), 1);
    // The default is index 7's value, whose text above reads "1".
    EXPECT_EQ (effect->getParameter (effect, 0), valueForIndex (7));

    struct Case
    {
        float value;
        float reportedValue;
        const char* text;
    };

    // On this path, 0.5 lands on the entry with text "7" and reads back unchanged. Both 0.999 and
    // 1.0 land on index 25 and report that entry's value, and 0.0 gives "1/64". Setting index 7's
    // value last returns the parameter to its default.
    for (const auto& c : { Case { 0.5f, 0.5f, "7" }, Case { 0.999f, valueForIndex (25), "128" },
                           Case { 1.0f, valueForIndex (25), "128" }, Case { 0.0f, 0.0f, "1/64" },
                           Case { valueForIndex (7), valueForIndex (7), "1" } })
    {
        effect->setParameter (effect, 0, c.value);
        EXPECT_EQ (effect->getParameter (effect, 0), c.reportedValue) << c.value;
        EXPECT_EQ (instance.getString (effGetParamDisplay, 0), c.text) << c.value;
    }
}

//==============================================================================
namespace
{
    // Zero-initialised, so if getParameterInfo fails, the returned fields stay empty and the
    // expectations catch it.
    Steinberg::Vst::ParameterInfo getInfo (Steinberg::Vst::IEditController& controller, Steinberg::int32 index)
    {
        Steinberg::Vst::ParameterInfo info {};
        controller.getParameterInfo (index, info);
        return info;
    }
}

TEST (Vst3Parameters, ControllerListsTheMultiplierThenTheWrappersBypass)
{
    using Steinberg::Vst::ParameterInfo;
    ASSERT_NE (getSharedVst3Module().getFactory(), nullptr) << getSharedVst3Module().getError();
    Vst3RawInstance instance (getSharedVst3Module());
    ASSERT_TRUE (instance.isValid());
    auto& controller = *instance.getController();

    // The wrapper adds its MIDI-controller parameters only for plug-ins that take MIDI input.
    ASSERT_EQ (controller.getParameterCount(), 2);

    const auto multiplier = getInfo (controller, 0);
    EXPECT_EQ (multiplier.id, ExpectedPlugin::vst3MultiplierId);
    EXPECT_EQ (toUtf8 (multiplier.title), "Multiplier");
    // The short title is the first eight characters of the title.
    EXPECT_EQ (toUtf8 (multiplier.shortTitle), "Multipli");
    EXPECT_EQ (toUtf8 (multiplier.units), "");
    EXPECT_EQ (multiplier.stepCount, ExpectedPlugin::vst3MultiplierStepCount);
    EXPECT_EQ (multiplier.defaultNormalizedValue, static_cast<double> (valueForIndex (7)));
    EXPECT_EQ (multiplier.flags, static_cast<Steinberg::int32> (ParameterInfo::kCanAutomate));
    // The controller's current value starts at the default.
    EXPECT_EQ (controller.getParamNormalized (multiplier.id), static_cast<double> (valueForIndex (7)));

    const auto bypass = getInfo (controller, 1);
    EXPECT_EQ (bypass.id, ExpectedPlugin::vst3BypassId);
    EXPECT_EQ (toUtf8 (bypass.title), "Bypass");
    // A step count of 1 makes bypass a two-state switch.
    EXPECT_EQ (bypass.stepCount, 1);
    EXPECT_EQ (bypass.flags, static_cast<Steinberg::int32> (ParameterInfo::kCanAutomate | ParameterInfo::kIsBypass));
    EXPECT_EQ (bypass.defaultNormalizedValue, 0.0);
}

TEST (Vst3Parameters, ControllerShowsTheCurrentEntryForAnyValueAsked)
{
    ASSERT_NE (getSharedVst3Module().getFactory(), nullptr) << getSharedVst3Module().getError();
    Vst3RawInstance instance (getSharedVst3Module());
    ASSERT_TRUE (instance.isValid());

    const auto id = getInfo (*instance.getController(), 0).id;

    // Every value asked for, including 0.0 and 1.0, gives "1". The controller shows the text of
    // the current entry, not of the value passed in.
    for (const auto value : { 0.0, 0.1, valueForIndex (7) + 0.0, 0.5, 0.99, 1.0 })
    {
        Steinberg::Vst::String128 text {};
        ASSERT_EQ (instance.getController()->getParamStringByValue (id, value, text), Steinberg::kResultOk) << value;
        EXPECT_EQ (toUtf8 (text), "1") << value;
    }
}

TEST (Vst3Parameters, LastPointQueuedInABlockAppliesFromItsFirstSample)
{
    ASSERT_NE (getSharedVst3Module().getFactory(), nullptr) << getSharedVst3Module().getError();
    Vst3RawInstance instance (getSharedVst3Module());
    ASSERT_TRUE (instance.isValid());
    ASSERT_TRUE (instance.start (44100.0, 4096));

    ReferenceClock reference;
    reference.setSettings (1, 14);
    SimulatedTransport transport;

    const auto id = getInfo (*instance.getController(), 0).id;
    // Two points are queued in one block, at offsets 0 and 700. The reference uses only index 14
    // from sample 0, so the plug-in must apply the last point to the whole block.
    instance.queueParameterChange (id, valueForIndex (3), 0);
    instance.queueParameterChange (id, valueForIndex (14), 700);

    std::vector<float> clock (4096), reset (4096), expectedClock (4096), expectedReset (4096);
    instance.process (transport.state, clock.data(), reset.data(), 4096);
    reference.process (transport.state, expectedClock.data(), expectedReset.data(), 4096);

    // Compares the whole 4096-sample block at once, so the value at offset 0 shows up anywhere it
    // lingers.
    EXPECT_EQ (clock, expectedClock);
    EXPECT_EQ (reset, expectedReset);
}

TEST (JuceVst3Hosting, ParametersAreTheMultiplierAndTheWrappersBypass)
{
    juce::String error;
    const auto instance = JuceVst3Host::createInstance (44100.0, 512, error);
    ASSERT_NE (instance, nullptr) << error;

    const auto& parameters = instance->getParameters();
    ASSERT_GE (parameters.size(), 2);

    const auto& multiplier = *parameters[0];
    EXPECT_EQ (multiplier.getName (100), "Multiplier");
    EXPECT_EQ (multiplier.getLabel(), "");
    // The framework's host counts the steps as the wrapper's step count plus one.
    EXPECT_EQ (multiplier.getNumSteps(), ExpectedPlugin::vst3MultiplierStepCount + 1);
    // With the extra step counted, the framework's step count equals the number of entries in the
    // table.
    EXPECT_EQ (multiplier.getNumSteps(), ExpectedPlugin::numMultipliers);
    EXPECT_TRUE (multiplier.isDiscrete());
    EXPECT_TRUE (multiplier.isAutomatable());
    EXPECT_FLOAT_EQ (multiplier.getDefaultValue(), valueForIndex (7));
    EXPECT_FLOAT_EQ (multiplier.getValue(), valueForIndex (7));
    EXPECT_EQ (multiplier.getCurrentValueAsText(), "1");

    ASSERT_NE (instance->getBypassParameter(), nullptr);
    // The bypass parameter the framework identifies is the second parameter, the wrapper's own.
    EXPECT_EQ (instance->getBypassParameter(), parameters[1]);
    EXPECT_EQ (parameters[1]->getName (100), "Bypass");
}
