#pragma once

#include "SimulatedTransport.h"

// Inside namespace Vst2, as the framework's wrapper declares them: the host's calls into the
// plug-in and the plug-in's calls back then have the same function types on both sides. The
// framework declares a global AEffect of its own, so that one name stays qualified.
namespace Vst2
{
#include <pluginterfaces/fst/aeffectx.h>
}

using namespace Vst2;

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

/** Numbers of the VST 2.4 ABI that fst leaves unknown (it gives them 0 or a made-up value), as
    hosts send and read them. */
namespace Vst2Abi
{
    constexpr int effSetBypass = 44;
    constexpr int effGetTailSize = 52;
    constexpr int effKeysRequired = 57;
    constexpr int effGetNumMidiInputChannels = 78;
    constexpr int effGetNumMidiOutputChannels = 79;

    constexpr std::int32_t pinIsActive = 1 << 0;
    constexpr std::int32_t pinIsStereo = 1 << 1;
    constexpr std::int32_t pinUseSpeaker = 1 << 2;

    /** The record that hosts hand to effGetInputProperties and effGetOutputProperties. fst
        declares it without the reserved bytes at its end, which the plug-in may write into: the
        framework's wrapper writes a terminator after a short label of the full 8 characters. */
    struct PinProperties
    {
        char label[64];
        std::int32_t flags;
        std::int32_t arrangementType;
        char shortLabel[8];
        char reserved[48];
    };

    static_assert (sizeof (PinProperties) == 128);
    static_assert (offsetof (PinProperties, flags) == 64);
    static_assert (offsetof (PinProperties, arrangementType) == 68);
    static_assert (offsetof (PinProperties, shortLabel) == 72);
    static_assert (offsetof (PinProperties, reserved) == 80);
}

/** The VST 2 deliverable opened with dlopen, as a VST 2 host opens it. */
class Vst2Module final
{
public:
    explicit Vst2Module (const std::string& path);
    ~Vst2Module();

    Vst2Module (const Vst2Module&) = delete;
    Vst2Module& operator= (const Vst2Module&) = delete;

    using EntryPoint = Vst2::AEffect* (*) (audioMasterCallback);

    /** VSTPluginMain, or nullptr when the library or the symbol is missing (see getError). */
    EntryPoint getEntryPoint() const noexcept    { return entryPoint; }
    const std::string& getError() const noexcept { return error; }

    /** The entry point exported under the given name (hosts look for VSTPluginMain or the older
        "main"), or nullptr. */
    EntryPoint findEntryPoint (const char* symbol) const;

private:
    void* handle = nullptr;
    EntryPoint entryPoint = nullptr;
    std::string error;
};

/** The module that the tests share, loaded once from the build's tikko.so. */
const Vst2Module& getSharedVst2Module();

//==============================================================================
/** A minimal VST 2.4 host for one plug-in instance: it answers the plug-in's callbacks (version
    2400, time info that the test controls) and drives it through its dispatcher opcodes,
    parameter calls and processReplacing. */
class Vst2Instance final
{
public:
    /** Calls VSTPluginMain with this host's callback; getEffect() is nullptr when the plug-in
        refused (e.g. when the host reports a VST version of 0). */
    explicit Vst2Instance (const Vst2Module& module, VstIntPtr hostVersionToReport = 2400);

    /** The same through the given entry point of the module. */
    Vst2Instance (Vst2Module::EntryPoint entryPoint, VstIntPtr hostVersionToReport);
    ~Vst2Instance();

    Vst2Instance (const Vst2Instance&) = delete;
    Vst2Instance& operator= (const Vst2Instance&) = delete;

    Vst2::AEffect* getEffect() const noexcept { return effect; }

    VstIntPtr dispatch (int opcode, int index = 0, VstIntPtr value = 0, void* ptr = nullptr, float opt = 0.0f);

    /** The text an opcode writes into a buffer the host hands it. */
    std::string getString (int opcode, int index = 0);

    /** effOpen, sample rate, block size, resume and start processing, as hosts do before audio. */
    void start (double sampleRate, int maxBlockSize);

    /** processReplacing for one block at the given transport. */
    void process (const TransportState& transport, float* clock, float* reset, int numSamples);

    /** When false the host answers audioMasterGetTime with 0: it gives no time information. */
    bool givesTimeInfo = true;

    std::vector<unsigned char> getChunk();
    void setChunk (const void* data, size_t size);

    /** How many times the plug-in asked for the time, for checks that it really did. */
    int getTimeRequestCount() const noexcept { return timeRequests.load(); }

private:
    static VstIntPtr hostCallback (Vst2::AEffect*, int opcode, int index, VstIntPtr value, void* ptr, float opt);
    VstIntPtr handleCallback (int opcode);

    Vst2::AEffect* effect = nullptr;
    VstIntPtr hostVersion;
    VstTimeInfo timeInfo {};
    double sampleRate = 44100.0;
    int blockSize = 1024;
    bool opened = false, running = false;
    std::atomic<int> timeRequests { 0 };
};
