/*
 * Loads the VST 2 library with dlopen and drives one plug-in instance through its AEffect, as a
 * VST 2 host would. Vst2Module owns the library handle and looks up the entry point; Vst2Instance
 * calls that entry with hostCallback, then talks to the plug-in through dispatch, processReplacing
 * and the chunk opcodes. Callbacks find their instance through effect->user once it is set, and
 * through a thread-local pointer while the entry point is still running. process fills timeInfo
 * from the transport, and handleCallback hands that same record out on audioMasterGetTime, so the
 * plug-in reads the time of the block being processed.
 */
#include "Vst2Host.h"

#include "ExpectedPlugin.h"

#include <dlfcn.h>

#include <array>
#include <cstring>

//==============================================================================
Vst2Module::Vst2Module (const std::string& path)
{
    // RTLD_NOW resolves every symbol at load, so a library with an unresolved symbol fails here
    // with dlerror's text instead of inside a later call; RTLD_LOCAL keeps its symbols out of the
    // global namespace.
    handle = dlopen (path.c_str(), RTLD_NOW | RTLD_LOCAL);

    if (handle == nullptr)
    {
        // entryPoint stays nullptr, so getEntryPoint reports the failure and getError carries the
        // reason.
        error = dlerror();
        return;
    }

    entryPoint = findEntryPoint ("VSTPluginMain");

    if (entryPoint == nullptr)
        error = "no VSTPluginMain in " + path;
}

Vst2Module::~Vst2Module()
{
    if (handle != nullptr)
        dlclose (handle);
}

Vst2Module::EntryPoint Vst2Module::findEntryPoint (const char* symbol) const
{
    return handle != nullptr ? reinterpret_cast<EntryPoint> (dlsym (handle, symbol)) : nullptr;
}

const Vst2Module& getSharedVst2Module()
{
    // Function-local static: the library is loaded on the first call only, with thread-safe
    // initialisation, and closed at program exit.
    static const Vst2Module module (ExpectedPlugin::vst2Path);
    return module;
}

//==============================================================================
namespace
{
    // The plug-in calls back before its AEffect exists (and before the host could store its own
    // pointer in it), so the instance being created is found through this.
    thread_local Vst2Instance* instanceBeingCreated = nullptr;
}

Vst2Instance::Vst2Instance (const Vst2Module& module, VstIntPtr hostVersionToReport)
    : Vst2Instance (module.getEntryPoint(), hostVersionToReport)
{
}

Vst2Instance::Vst2Instance (Vst2Module::EntryPoint entryPoint, VstIntPtr hostVersionToReport)
    : hostVersion (hostVersionToReport)
{
    if (entryPoint == nullptr)
        return;

    // Set only around the entry call, because the plug-in may call back before it has returned its
    // AEffect.
    instanceBeingCreated = this;
    effect = entryPoint (&Vst2Instance::hostCallback);
    instanceBeingCreated = nullptr;

    // From here on hostCallback finds this instance through effect->user.
    if (effect != nullptr)
        effect->user = this;
}

Vst2Instance::~Vst2Instance()
{
    if (effect == nullptr)
        return;

    // Only a started instance is stopped and suspended; one that never ran goes straight to
    // effClose.
    if (running)
    {
        dispatch (effStopProcess);
        dispatch (effMainsChanged, 0, 0);
    }

    dispatch (effClose);
}

VstIntPtr Vst2Instance::dispatch (int opcode, int index, VstIntPtr value, void* ptr, float opt)
{
    return effect->dispatcher (effect, opcode, index, value, ptr, opt);
}

std::string Vst2Instance::getString (int opcode, int index)
{
    // Larger than any string limit of the format, and zeroed, so an unterminated answer shows.
    std::array<char, 512> text {};
    dispatch (opcode, index, 0, text.data());
    // strnlen stops at 511 characters, so even an answer that fills the whole buffer without a
    // terminator yields a bounded string.
    return std::string (text.data(), strnlen (text.data(), text.size() - 1));
}

void Vst2Instance::start (double newSampleRate, int maxBlockSize)
{
    sampleRate = newSampleRate;
    blockSize = maxBlockSize;

    // effOpen goes out once per instance; a later start only sends the sample rate, block size,
    // resume and start again.
    if (! opened)
    {
        dispatch (effOpen);
        opened = true;
    }

    dispatch (effSetSampleRate, 0, 0, nullptr, static_cast<float> (sampleRate));
    dispatch (effSetBlockSize, 0, blockSize);
    dispatch (effMainsChanged, 0, 1);
    dispatch (effStartProcess);
    running = true;
}

void Vst2Instance::process (const TransportState& transport, float* clock, float* reset, int numSamples)
{
    // Cleared first so no field from an earlier block survives; the flags mark only the fields
    // filled here, plus playing and cycle state from the transport.
    timeInfo = {};
    timeInfo.samplePos = static_cast<double> (transport.timeInSamples);
    timeInfo.sampleRate = transport.sampleRate;
    timeInfo.ppqPos = transport.ppqPosition;
    timeInfo.tempo = transport.bpm;
    timeInfo.timeSigNumerator = transport.numerator;
    timeInfo.timeSigDenominator = transport.denominator;
    timeInfo.flags = kVstTempoValid | kVstPpqPosValid | kVstTimeSigValid
                   | (transport.playing ? kVstTransportPlaying : 0)
                   | (transport.looping ? kVstTransportCycleActive : 0);

    // Output 0 is the clock, output 1 the reset; no inputs are handed over.
    float* outputs[] = { clock, reset };
    effect->processReplacing (effect, nullptr, outputs, numSamples);
}

std::vector<unsigned char> Vst2Instance::getChunk()
{
    void* data = nullptr;
    const auto size = dispatch (effGetChunk, 0, 0, &data);

    // No chunk, or a size of zero or below, gives an empty vector; otherwise the plug-in's bytes
    // are copied out at once.
    if (data == nullptr || size <= 0)
        return {};

    const auto* bytes = static_cast<const unsigned char*> (data);
    return { bytes, bytes + size };
}

void Vst2Instance::setChunk (const void* data, size_t size)
{
    dispatch (effSetChunk, 0, static_cast<VstIntPtr> (size), const_cast<void*> (data));
}

//==============================================================================
VstIntPtr Vst2Instance::hostCallback (Vst2::AEffect* fromEffect, int opcode, int, VstIntPtr, void*, float)
{
    // Before effect->user is set, or when the plug-in passes no effect, the thread-local pointer
    // names the instance being created.
    auto* instance = fromEffect != nullptr && fromEffect->user != nullptr ? static_cast<Vst2Instance*> (fromEffect->user)
                                                                          : instanceBeingCreated;

    if (instance == nullptr)
        return opcode == audioMasterVersion ? 2400 : 0;

    return instance->handleCallback (opcode);
}

VstIntPtr Vst2Instance::handleCallback (int opcode)
{
    switch (opcode)
    {
        case audioMasterVersion:        return hostVersion;
        case audioMasterGetSampleRate:  return static_cast<VstIntPtr> (sampleRate);
        case audioMasterGetBlockSize:   return blockSize;

        case audioMasterGetTime:
            // Counted even when givesTimeInfo is false, so tests can see that the plug-in asked.
            ++timeRequests;
            return givesTimeInfo ? reinterpret_cast<VstIntPtr> (&timeInfo) : 0;

        default:                        return 0;
    }
}
