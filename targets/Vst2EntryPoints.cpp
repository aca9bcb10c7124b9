// The entry points of tikko.so, in place of the framework's own.
//
// Hosts show a VST 2 plug-in's vendor version (effGetVendorVersion) as its version: for 1.1.1 it
// is 111, like the effect's version field. The framework's wrapper answers with a decimal encoding
// of the version code that gives 65793 for 0x010101, and no setting of it yields 111. So the build
// renames the wrapper's VSTPluginMain and hides its "main" (CMakeLists.txt), and these entries
// create the effect through the framework's one and put a dispatcher in front of the framework's
// that answers that opcode and hands every other call on unchanged. The dispatcher also runs on
// the audio thread: it allocates nothing and takes no lock.
#include <juce_core/juce_core.h>

#include <atomic>

namespace Vst2
{
#include <pluginterfaces/vst2.x/aeffect.h>
#include <pluginterfaces/vst2.x/aeffectx.h>
}

// The wrapper's names for the constants that fst leaves unknown carry the VST 2.4 ABI's values.
static_assert (Vst2::kVstPinIsActive == 1 << 0);
static_assert (Vst2::kVstPinIsStereo == 1 << 1);
static_assert (Vst2::kVstPinUseSpeaker == 1 << 2);
static_assert (Vst2::effSetBypass == 44);
static_assert (Vst2::effGetTailSize == 52);
static_assert (Vst2::effKeysRequired == 57);
static_assert (Vst2::effGetNumMidiInputChannels == 78);
static_assert (Vst2::effGetNumMidiOutputChannels == 79);
static_assert (Vst2::audioMasterIOChanged == 13);
static_assert (Vst2::audioMasterVendorSpecific == 35);
static_assert (Vst2::audioMasterUpdateDisplay == 42);
static_assert (Vst2::effGetVendorVersion == 49);

#define TIKKO_VST2_ENTRY extern "C" __attribute__ ((visibility ("default")))

// The framework's VSTPluginMain, under the name the build gives it; declared hidden here, the
// linker keeps it out of tikko.so's exports.
extern "C" __attribute__ ((visibility ("hidden"))) Vst2::AEffect* juceVSTPluginMain (Vst2::audioMasterCallback audioMaster);

TIKKO_VST2_ENTRY Vst2::AEffect* VSTPluginMain (Vst2::audioMasterCallback audioMaster);
TIKKO_VST2_ENTRY Vst2::AEffect* mainEntryPoint (Vst2::audioMasterCallback audioMaster) asm ("main");

namespace
{
    // The type that the framework's dispatcher is defined with; the wrapper stores it in the
    // AEffect cast to the header's type, and it is called back through its own type.
    using FrameworkDispatcher = juce::pointer_sized_int (*) (Vst2::AEffect*, juce::int32, juce::int32,
                                                             juce::pointer_sized_int, void*, float);

    // Every effect that the framework creates has the same dispatcher.
    std::atomic<FrameworkDispatcher> frameworkDispatcher { nullptr };
    static_assert (std::atomic<FrameworkDispatcher>::is_always_lock_free);

    Vst2::VstIntPtr dispatchWithVendorVersion (Vst2::AEffect* effect, int opcode, int index,
                                               Vst2::VstIntPtr value, void* ptr, float opt)
    {
        if (opcode == Vst2::effGetVendorVersion)
            return JucePlugin_VSTChunkStructureVersion;

        return frameworkDispatcher.load (std::memory_order_acquire) (effect, opcode, index, value, ptr, opt);
    }
}

Vst2::AEffect* VSTPluginMain (Vst2::audioMasterCallback audioMaster)
{
    auto* effect = juceVSTPluginMain (audioMaster);

    if (effect != nullptr)
    {
        frameworkDispatcher.store (reinterpret_cast<FrameworkDispatcher> (effect->dispatcher), std::memory_order_release);
        effect->dispatcher = dispatchWithVendorVersion;
    }

    return effect;
}

Vst2::AEffect* mainEntryPoint (Vst2::audioMasterCallback audioMaster)
{
    return VSTPluginMain (audioMaster);
}
