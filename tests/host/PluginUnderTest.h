#pragma once

#include "ReferenceClock.h"
#include "SimulatedTransport.h"
#include "StateChunks.h"

#include <memory>
#include <string>
#include <vector>

/** The ways the harness hosts the plug-in. */
enum class HostPath
{
    vst2OwnHost,        // tikko.so through the harness's own VST 2 host
    vst3JuceHosting,    // tikko.vst3 through the framework's VST3PluginFormat
    vst3Raw             // tikko.vst3 through its factory and raw VST 3 interfaces
};

std::string toString (HostPath);

class Vst2Instance;
class Vst3RawInstance;

inline const std::vector<HostPath> allHostPaths { HostPath::vst2OwnHost, HostPath::vst3JuceHosting, HostPath::vst3Raw };

/** One plug-in instance, created, prepared for 44,100 Hz and started by one host path, driven
    the same way whatever the format, so that the audio, parameter and state checks run through
    every wrapper from one table. */
class PluginUnderTest
{
public:
    virtual ~PluginUnderTest() = default;

    static constexpr int maxBlockSize = 16384;

    /** nullptr, with the reason, when the binary is missing or refuses to load: tests fail then. */
    static std::unique_ptr<PluginUnderTest> create (HostPath, std::string& errorMessage);

    /** One block at the given transport. The outputs are handed over holding garbage, so any
        silence must come from the wrapper. */
    virtual void process (const TransportState& transport, float* clock, float* reset, int numSamples) = 0;

    /** Host automation of the multiplier, taking effect in the next block processed. */
    virtual void automateMultiplier (float normalisedValue) = 0;

    /** The multiplier's value and text as this host shows them. */
    virtual float getMultiplierValue() = 0;
    virtual std::string getMultiplierText() = 0;

    /** The processor's chunk as this format saves it. */
    virtual StateChunks::Bytes getProcessorChunk() = 0;

    /** Restores a saved state holding the given processor chunk, in this format's own layout. */
    virtual void restoreProcessorChunk (const StateChunks::Bytes& chunk) = 0;

    /** The harness's own host behind a path that has one, for checks that need its other calls
        (the plug-in window); nullptr on the other paths. */
    virtual Vst2Instance* getVst2Instance()         { return nullptr; }
    virtual Vst3RawInstance* getVst3RawInstance()   { return nullptr; }

    /** Sets the pulse rate and the multiplier through a saved state (hosts have no other way). */
    void restoreSettings (std::uint32_t pulseRateSetting, int multiplierIndex)
    {
        restoreProcessorChunk (StateChunks::makeProcessorChunk (pulseRateSetting, multiplierIndex));
    }
};

//==============================================================================
/** The settings a processor chunk holds, read with the framework's own reader of the layout. */
struct SavedSettings
{
    int pulseRate = -1;
    int multiplierIndex = -1;
    std::string version;

    bool operator== (const SavedSettings& other) const
    {
        return pulseRate == other.pulseRate && multiplierIndex == other.multiplierIndex && version == other.version;
    }
};

/** Empty settings (-1) when the chunk holds no "Tikko" document. */
SavedSettings readSettings (const StateChunks::Bytes& processorChunk);

std::ostream& operator<< (std::ostream&, const SavedSettings&);

//==============================================================================
/** What a stretch of blocks gave, next to what the processor must give for it. */
struct Rendering
{
    std::vector<float> clock, reset, expectedClock, expectedReset;

    void append (const std::vector<float>& blockClock, const std::vector<float>& blockReset,
                 const std::vector<float>& refClock, const std::vector<float>& refReset);
};

/** Plays numSamples through the plug-in and the reference in blocks of the given sizes, used in
    turn, moving the transport like a host (blocks end at a loop end). */
Rendering render (PluginUnderTest& plugin, ReferenceClock& reference, SimulatedTransport& transport,
                  int numSamples, const std::vector<int>& blockSizes);

/** The first sample at which a rendering differs from the reference, or -1. */
int findFirstMismatch (const Rendering& rendering);

/** Describes the first mismatch for a failure message. */
std::string describeMismatch (const Rendering& rendering);
