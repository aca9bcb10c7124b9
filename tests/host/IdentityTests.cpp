// What each host learns about the plug-in before it plays a note: entry points, names, versions,
// categories, channel layout and capabilities, read through the hosts' own interfaces.
#include "ExpectedPlugin.h"
#include "JuceVst3Host.h"
#include "Vst2Host.h"
#include "Vst3RawHost.h"

#include <pluginterfaces/base/smartpointer.h>
#include <pluginterfaces/gui/iplugview.h>
#include <pluginterfaces/vst/ivstunits.h>

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>

using namespace Steinberg;

namespace
{
    /** An opened VST 2 instance, as a host has it after effOpen. */
    class Vst2Identity : public testing::Test
    {
    protected:
        // An ASSERT failing in SetUp skips the test body, so the tests never see a null effect.
        void SetUp() override
        {
            ASSERT_NE (getSharedVst2Module().getEntryPoint(), nullptr) << getSharedVst2Module().getError();
            instance = std::make_unique<Vst2Instance> (getSharedVst2Module());
            ASSERT_NE (instance->getEffect(), nullptr);
            // Opened before anything is read, because hosts send effOpen first and the answers
            // below are those after it.
            instance->dispatch (effOpen);
            // The effect belongs to the instance and stays valid only while the instance lives.
            effect = instance->getEffect();
        }

        std::unique_ptr<Vst2Instance> instance;
        Vst2::AEffect* effect = nullptr;
    };
}

TEST_F (Vst2Identity, EffectDescribesAStereoSynthWithOneParameterAndChunks)
{
    EXPECT_EQ (effect->magic, kEffectMagic);
    EXPECT_EQ (effect->uniqueID, ExpectedPlugin::uniqueId);
    EXPECT_EQ (effect->version, ExpectedPlugin::vst2EffectVersion);
    EXPECT_EQ (effect->numInputs, 0);
    EXPECT_EQ (effect->numOutputs, ExpectedPlugin::numOutputs);
    EXPECT_EQ (effect->numPrograms, 1);
    EXPECT_EQ (effect->numParams, 1);
    EXPECT_NE (effect->processReplacing, nullptr);

    const auto flags = effect->flags;
    EXPECT_NE (flags & effFlagsCanReplacing, 0);
    EXPECT_NE (flags & effFlagsProgramChunks, 0);
    EXPECT_NE (flags & effFlagsIsSynth, 0);
    // Double-precision processing must not be offered, matching the VST 3 single-precision check.
    EXPECT_EQ (flags & effFlagsCanDoubleReplacing, 0);
    EXPECT_EQ ((flags & effFlagsHasEditor) != 0, ExpectedPlugin::hasEditor);
}

TEST_F (Vst2Identity, OpcodesGiveNamesVersionAndCategory)
{
    EXPECT_EQ (instance->dispatch (effGetPlugCategory), kPlugCategSynth);
    // The raw value is checked too, so the header's constant cannot drift from the ABI number.
    EXPECT_EQ (instance->dispatch (effGetPlugCategory), 2);
    EXPECT_EQ (instance->getString (effGetEffectName), ExpectedPlugin::name);
    EXPECT_EQ (instance->getString (effGetProductString), ExpectedPlugin::name);
    EXPECT_EQ (instance->getString (effGetVendorString), ExpectedPlugin::maker);
    EXPECT_EQ (instance->dispatch (effGetVendorVersion), ExpectedPlugin::vst2VendorVersion);
}

//==============================================================================
namespace
{
    // One question put to the dispatcher: its name, the ABI opcode number and the answer expected.
    struct Vst2Answer
    {
        const char* question;
        int opcode;
        VstIntPtr answer;
    };

    // gtest calls this to print a case in failure messages, so a failure shows the question and
    // its opcode.
    void PrintTo (const Vst2Answer& answer, std::ostream* os)
    {
        *os << answer.question << " (opcode " << answer.opcode << ")";
    }

    // Becomes the test-name suffix, so each question must stay made of letters only.
    std::string questionName (const testing::TestParamInfo<Vst2Answer>& info)
    {
        return info.param.question;
    }

    // Each parameterised case runs the Vst2Identity SetUp, so every opcode is asked of an opened
    // instance.
    class Vst2Opcode : public Vst2Identity,
                       public testing::WithParamInterface<Vst2Answer> {};
}

// Opcodes that fst gives no number, as hosts send them. Their answers are also what the
// dispatcher gives an opcode it has no handler for; that they reach the framework's handlers is
// checked where the wrapper is compiled (tests/wrapper).
TEST_P (Vst2Opcode, AnswersUnderTheAbiNumber)
{
    EXPECT_EQ (instance->dispatch (GetParam().opcode), GetParam().answer);
}

INSTANTIATE_TEST_SUITE_P (Vst24, Vst2Opcode,
                          testing::Values (Vst2Answer { "TailSizeNone", Vst2Abi::effGetTailSize, 0 },
                                           // The editor wants no keyboard focus.
                                           Vst2Answer { "KeysNotRequired", Vst2Abi::effKeysRequired, 0 },
                                           Vst2Answer { "NoMidiInputChannels", Vst2Abi::effGetNumMidiInputChannels, 0 },
                                           Vst2Answer { "NoMidiOutputChannels", Vst2Abi::effGetNumMidiOutputChannels, 0 }),
                          questionName);

TEST_F (Vst2Identity, HasOneProgramWithAnEmptyName)
{
    // The only program is program 0, and both ways of asking its name give empty text.
    EXPECT_EQ (instance->dispatch (effGetProgram), 0);
    EXPECT_EQ (instance->getString (effGetProgramName), "");
    EXPECT_EQ (instance->getString (effGetProgramNameIndexed, 0), "");
}

TEST_F (Vst2Identity, RefusesEveryMidiCapability)
{
    for (auto* capability : { "receiveVstEvents", "receiveVstMidiEvent", "receiveVstMidiEvents",
                              "sendVstEvents", "sendVstMidiEvent", "sendVstMidiEvents" })
    {
        // Copied into a writable string because the dispatcher's pointer argument is not const.
        std::string text (capability);
        // In VST 2 effCanDo, -1 means the plug-in cannot do it, as against 0 for not knowing.
        EXPECT_EQ (instance->dispatch (effCanDo, 0, 0, text.data()), -1) << capability;
    }
}

TEST_F (Vst2Identity, OutputPinsAreLabelledByBusAndChannelAndFormAStereoPair)
{
    // Both active and using the speaker arrangement, the first also the first of a stereo pair:
    // 7 and 5.
    using namespace Vst2Abi;
    constexpr std::int32_t expectedFlags[] { pinIsActive | pinIsStereo | pinUseSpeaker, pinIsActive | pinUseSpeaker };
    static_assert (expectedFlags[0] == 7 && expectedFlags[1] == 5);
    // Ties the table's length to the output count, so the loop below cannot index past it.
    static_assert (std::size (expectedFlags) == ExpectedPlugin::numOutputs);

    for (int pin = 0; pin < ExpectedPlugin::numOutputs; ++pin)
    {
        Vst2Abi::PinProperties properties {};
        // ASSERT, because the fields are meaningless when the query was refused.
        ASSERT_EQ (instance->dispatch (effGetOutputProperties, pin, 0, &properties), 1) << pin;
        // Labels run from "Output 0", numbering pins from zero.
        EXPECT_STREQ (properties.label, ("Output " + std::to_string (pin)).c_str());
        EXPECT_EQ (properties.flags, expectedFlags[pin]) << pin;
        EXPECT_EQ (properties.arrangementType, kSpeakerArrStereo) << pin;
    }

    Vst2Abi::PinProperties beyond {};
    // The pin numbered numOutputs is one past the last, and an instrument with no inputs answers 0
    // for input pin 0 too.
    EXPECT_EQ (instance->dispatch (effGetOutputProperties, ExpectedPlugin::numOutputs, 0, &beyond), 0);
    EXPECT_EQ (instance->dispatch (effGetInputProperties, 0, 0, &beyond), 0);
}

//==============================================================================
namespace
{
    // Parameterised by the name of an exported symbol, so each entry point is checked on its own.
    class Vst2Entry : public testing::TestWithParam<const char*>
    {
    protected:
        void SetUp() override
        {
            ASSERT_NE (getSharedVst2Module().getEntryPoint(), nullptr) << getSharedVst2Module().getError();
            // Looks up the named symbol in the already loaded module, not just the one the module
            // chose.
            entryPoint = getSharedVst2Module().findEntryPoint (GetParam());
            ASSERT_NE (entryPoint, nullptr) << GetParam() << " is not exported";
        }

        Vst2Module::EntryPoint entryPoint = nullptr;
    };
}

TEST_P (Vst2Entry, GivesAnEffectOfVersionAndVendorVersion111)
{
    // 2400 is the host version the test's callback answers with.
    Vst2Instance instance (entryPoint, 2400);
    auto* effect = instance.getEffect();
    ASSERT_NE (effect, nullptr);
    instance.dispatch (effOpen);

    EXPECT_EQ (effect->uniqueID, ExpectedPlugin::uniqueId);
    EXPECT_EQ (effect->version, ExpectedPlugin::vst2EffectVersion);
    EXPECT_EQ (instance.dispatch (effGetVendorVersion), ExpectedPlugin::vst2VendorVersion);
    EXPECT_EQ (instance.getString (effGetEffectName), ExpectedPlugin::name);
    EXPECT_EQ (instance.dispatch (effGetPlugCategory), kPlugCategSynth);
}

TEST_P (Vst2Entry, HostReportingVersionZeroGetsNoEffect)
{
    // The same entry point, asked by a host reporting version 0, must return no effect at all.
    const Vst2Instance instance (entryPoint, 0);
    EXPECT_EQ (instance.getEffect(), nullptr);
}

// The lambda turns each symbol name into the case name; both names are valid identifiers.
INSTANTIATE_TEST_SUITE_P (Exported, Vst2Entry, testing::Values ("VSTPluginMain", "main"),
                          [] (const auto& entry) { return std::string (entry.param); });

//==============================================================================
namespace
{
    struct ExpectedClass
    {
        const char* classId;
        const char* category;
    };

    // The order follows the factory's class indices: index 0 is the component, index 1 the
    // controller.
    const ExpectedClass expectedClasses[] {
        { ExpectedPlugin::componentClassId, kVstAudioEffectClass },
        { ExpectedPlugin::controllerClassId, kVstComponentControllerClass }
    };

    template <typename Interface>
    IPtr<Interface> queryFactory (IPluginFactory* factory)
    {
        void* obj = nullptr;

        // A factory that does not offer the interface gives an empty pointer, which the caller's
        // ASSERT reports.
        if (factory->queryInterface (Interface::iid, &obj) != kResultOk)
            return {};

        // queryInterface has already added a reference, so the IPtr adopts it with false and
        // releases it once.
        return IPtr<Interface> (static_cast<Interface*> (obj), false);
    }
}

TEST (Vst3Module, ExportsTheLinuxModuleEntriesAndTheFactoryOnly)
{
    const auto& module = getSharedVst3Module();
    ASSERT_NE (module.getFactory(), nullptr) << module.getError();

    EXPECT_TRUE (module.exports ("ModuleEntry"));
    EXPECT_TRUE (module.exports ("ModuleExit"));
    EXPECT_TRUE (module.exports ("GetPluginFactory"));
    // The VST 3 binary must not also carry the VST 2 entry point.
    EXPECT_FALSE (module.exports ("VSTPluginMain"));
}

TEST (Vst3Factory, NamesTheMakerWithUnicodeStrings)
{
    auto* factory = getSharedVst3Module().getFactory();
    ASSERT_NE (factory, nullptr) << getSharedVst3Module().getError();

    PFactoryInfo info {};
    ASSERT_EQ (factory->getFactoryInfo (&info), kResultOk);
    EXPECT_STREQ (info.vendor, ExpectedPlugin::maker);
    EXPECT_STREQ (info.url, ExpectedPlugin::url);
    EXPECT_STREQ (info.email, ExpectedPlugin::email);
    EXPECT_NE (info.flags & PFactoryInfo::kUnicode, 0);
}

TEST (Vst3Factory, OffersExactlyTheComponentAndTheController)
{
    auto* factory = getSharedVst3Module().getFactory();
    ASSERT_NE (factory, nullptr) << getSharedVst3Module().getError();
    // Exactly two classes, so the loop over indices 0 and 1 sees every one of them.
    ASSERT_EQ (factory->countClasses(), 2);

    auto factory2 = queryFactory<IPluginFactory2> (factory);
    auto factory3 = queryFactory<IPluginFactory3> (factory);
    ASSERT_NE (factory2, nullptr);
    ASSERT_NE (factory3, nullptr);

    for (int32 i = 0; i < 2; ++i)
    {
        SCOPED_TRACE (expectedClasses[i].category);

        PClassInfo info {};
        ASSERT_EQ (factory->getClassInfo (i, &info), kResultOk);
        EXPECT_EQ (toHex (info.cid), expectedClasses[i].classId);
        EXPECT_STREQ (info.category, expectedClasses[i].category);
        EXPECT_STREQ (info.name, ExpectedPlugin::name);
        EXPECT_EQ (info.cardinality, PClassInfo::kManyInstances);
        // Pins the constant's raw value, so a changed header shows up here.
        EXPECT_EQ (info.cardinality, 0x7FFFFFFF);

        PClassInfo2 info2 {};
        ASSERT_EQ (factory2->getClassInfo2 (i, &info2), kResultOk);
        EXPECT_EQ (toHex (info2.cid), expectedClasses[i].classId);
        EXPECT_STREQ (info2.category, expectedClasses[i].category);
        EXPECT_STREQ (info2.name, ExpectedPlugin::name);
        EXPECT_EQ (info2.classFlags, 2u);
        EXPECT_STREQ (info2.subCategories, ExpectedPlugin::subCategories);
        EXPECT_STREQ (info2.vendor, ExpectedPlugin::maker);
        EXPECT_STREQ (info2.version, ExpectedPlugin::versionString);
        EXPECT_STREQ (info2.sdkVersion, kVstVersionString);
        EXPECT_EQ (info2.cardinality, PClassInfo::kManyInstances);

        // The three info levels must agree with each other; the Unicode level's strings are UTF-16
        // and are converted before comparing.
        PClassInfoW infoW {};
        ASSERT_EQ (factory3->getClassInfoUnicode (i, &infoW), kResultOk);
        EXPECT_EQ (toHex (infoW.cid), expectedClasses[i].classId);
        EXPECT_STREQ (infoW.category, expectedClasses[i].category);
        EXPECT_EQ (toUtf8 (infoW.name), ExpectedPlugin::name);
        EXPECT_EQ (infoW.classFlags, 2u);
        EXPECT_STREQ (infoW.subCategories, ExpectedPlugin::subCategories);
        EXPECT_EQ (toUtf8 (infoW.vendor), ExpectedPlugin::maker);
        EXPECT_EQ (toUtf8 (infoW.version), ExpectedPlugin::versionString);
        EXPECT_EQ (toUtf8 (infoW.sdkVersion), kVstVersionString);
        EXPECT_EQ (infoW.cardinality, PClassInfo::kManyInstances);
    }
}

TEST (Vst3Component, HasOneStereoOutputBusAndNothingElse)
{
    ASSERT_NE (getSharedVst3Module().getFactory(), nullptr) << getSharedVst3Module().getError();
    Vst3RawInstance instance (getSharedVst3Module());
    ASSERT_TRUE (instance.isValid());
    auto* component = instance.getComponent();

    EXPECT_EQ (component->getBusCount (Vst::kAudio, Vst::kInput), 0);
    EXPECT_EQ (component->getBusCount (Vst::kEvent, Vst::kInput), 0);
    EXPECT_EQ (component->getBusCount (Vst::kEvent, Vst::kOutput), 0);
    // ASSERT, so bus 0 is known to exist before its info is asked for.
    ASSERT_EQ (component->getBusCount (Vst::kAudio, Vst::kOutput), 1);

    Vst::BusInfo bus {};
    ASSERT_EQ (component->getBusInfo (Vst::kAudio, Vst::kOutput, 0, bus), kResultTrue);
    EXPECT_EQ (toUtf8 (bus.name), "Output");
    EXPECT_EQ (bus.channelCount, 2);
    EXPECT_EQ (bus.busType, Vst::kMain);
    // The wrapper flags the bus as active by default whenever preferred channel configurations
    // are set, which this build does.
    EXPECT_EQ (bus.flags, static_cast<uint32> (Vst::BusInfo::kDefaultActive));

    TUID controllerId {};
    // The component names its controller, and the ID must be the one the factory lists second.
    ASSERT_EQ (component->getControllerClassId (controllerId), kResultTrue);
    EXPECT_EQ (toHex (controllerId), ExpectedPlugin::controllerClassId);
}

TEST (Vst3Component, ProcessesSinglePrecisionOnlyWithNoTail)
{
    ASSERT_NE (getSharedVst3Module().getFactory(), nullptr) << getSharedVst3Module().getError();
    Vst3RawInstance instance (getSharedVst3Module());
    ASSERT_TRUE (instance.isValid());

    EXPECT_EQ (instance.getProcessor()->canProcessSampleSize (Vst::kSample32), kResultTrue);
    // Anything but kResultTrue counts as refusal, since 64-bit processing is refused.
    EXPECT_NE (instance.getProcessor()->canProcessSampleSize (Vst::kSample64), kResultTrue);
    EXPECT_EQ (instance.getProcessor()->getTailSamples(), 0u);
    EXPECT_EQ (instance.getProcessor()->getLatencySamples(), 0u);
}

TEST (Vst3Controller, HasARootUnitAndOneUnnamedProgram)
{
    ASSERT_NE (getSharedVst3Module().getFactory(), nullptr) << getSharedVst3Module().getError();
    Vst3RawInstance instance (getSharedVst3Module());
    ASSERT_TRUE (instance.isValid());

    void* obj = nullptr;
    ASSERT_EQ (instance.getController()->queryInterface (Vst::IUnitInfo::iid, &obj), kResultOk);
    // The reference added by queryInterface is adopted, as in queryFactory.
    IPtr<Vst::IUnitInfo> units (static_cast<Vst::IUnitInfo*> (obj), false);

    ASSERT_EQ (units->getUnitCount(), 1);
    Vst::UnitInfo unit {};
    ASSERT_EQ (units->getUnitInfo (0, unit), kResultTrue);
    EXPECT_EQ (toUtf8 (unit.name), "Root Unit");

    ASSERT_EQ (units->getProgramListCount(), 1);
    Vst::ProgramListInfo list {};
    ASSERT_EQ (units->getProgramListInfo (0, list), kResultTrue);
    EXPECT_EQ (toUtf8 (list.name), "Factory Presets");
    ASSERT_EQ (list.programCount, 1);

    Vst::String128 programName {};
    // Programs are addressed by the list's ID and an index within that list.
    ASSERT_EQ (units->getProgramName (list.id, 0, programName), kResultTrue);
    EXPECT_EQ (toUtf8 (programName), "");
}

TEST (Vst3Controller, CreatesOneEditorViewForX11Windows)
{
    ASSERT_NE (getSharedVst3Module().getFactory(), nullptr) << getSharedVst3Module().getError();
    Vst3RawInstance instance (getSharedVst3Module());
    ASSERT_TRUE (instance.isValid());

    // createView returns a view already holding a reference, which the IPtr adopts.
    IPtr<IPlugView> view (instance.getController()->createView (Vst::ViewType::kEditor), false);
    ASSERT_TRUE (view != nullptr);
    // Only the X11 embedding is accepted on this platform, and the Windows one is refused.
    EXPECT_EQ (view->isPlatformTypeSupported (kPlatformTypeX11EmbedWindowID), kResultTrue);
    EXPECT_EQ (view->isPlatformTypeSupported (kPlatformTypeHWND), kResultFalse);
    // The editor keeps a fixed size.
    EXPECT_EQ (view->canResize(), kResultFalse);

    // The processor has one editor at a time, and there is no view of another type.
    IPtr<IPlugView> second (instance.getController()->createView (Vst::ViewType::kEditor), false);
    EXPECT_EQ (second, nullptr);
    // An unknown view type gives no view.
    IPtr<IPlugView> other (instance.getController()->createView ("other"), false);
    EXPECT_EQ (other, nullptr);
}

//==============================================================================
TEST (JuceVst3Hosting, ScanDescribesAStereoInstrumentByMorvane)
{
    const auto types = JuceVst3Host::findTypes();
    // The bundle must yield exactly one type, so there is nothing else in it for a host to list.
    ASSERT_EQ (types.size(), 1) << "scanning " << ExpectedPlugin::vst3BundlePath;

    const auto& type = *types.getFirst();
    EXPECT_EQ (type.name, ExpectedPlugin::name);
    EXPECT_EQ (type.manufacturerName, ExpectedPlugin::maker);
    EXPECT_EQ (type.version, ExpectedPlugin::versionString);
    EXPECT_EQ (type.pluginFormatName, "VST3");
    EXPECT_TRUE (type.isInstrument);
    EXPECT_EQ (type.numInputChannels, 0);
    EXPECT_EQ (type.numOutputChannels, ExpectedPlugin::numOutputs);
}

TEST (JuceVst3Hosting, InstanceAnswersLikeTheProcessor)
{
    juce::String error;
    // Same rate and block size as the host paths use.
    const auto instance = JuceVst3Host::createInstance (44100.0, 512, error);
    ASSERT_NE (instance, nullptr) << error;

    EXPECT_EQ (instance->getName(), ExpectedPlugin::name);
    // The framework's host lists programs only through a program-change parameter, which the
    // wrapper adds for more than one program; the single program shows in the raw unit checks.
    EXPECT_EQ (instance->getNumPrograms(), 0);
    EXPECT_EQ (instance->getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (instance->acceptsMidi());
    EXPECT_FALSE (instance->producesMidi());
    EXPECT_EQ (instance->hasEditor(), ExpectedPlugin::hasEditor);

    // Inputs are asked with true; none exist, matching the VST 2 input pin check.
    EXPECT_EQ (instance->getBusCount (true), 0);
    ASSERT_EQ (instance->getBusCount (false), 1);
    EXPECT_EQ (instance->getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (instance->getBus (false, 0)->getNumberOfChannels(), 2);
    EXPECT_EQ (instance->getTotalNumInputChannels(), 0);
    EXPECT_EQ (instance->getTotalNumOutputChannels(), ExpectedPlugin::numOutputs);
}
