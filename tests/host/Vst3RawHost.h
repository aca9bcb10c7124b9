#pragma once

#include "SimulatedTransport.h"

#include <pluginterfaces/base/ibstream.h>
#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmessage.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>
#include <pluginterfaces/vst/ivstprocesscontext.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

/** The VST 3 bundle's binary opened with dlopen, its module entry called and its factory taken,
    as a VST 3 host on Linux does; the factory is released and the module exited on destruction. */
class Vst3Module final
{
public:
    explicit Vst3Module (const std::string& bundlePath);
    ~Vst3Module();

    Vst3Module (const Vst3Module&) = delete;
    Vst3Module& operator= (const Vst3Module&) = delete;

    /** nullptr when anything failed (see getError). */
    Steinberg::IPluginFactory* getFactory() const noexcept { return factory; }
    const std::string& getError() const noexcept           { return error; }

    /** Whether the binary exports a symbol of this name. */
    bool exports (const char* symbolName) const;

private:
    void* handle = nullptr;
    bool (*moduleExit)() = nullptr;
    Steinberg::IPluginFactory* factory = nullptr;
    std::string error;
};

/** The module that the tests share, loaded once from the build's tikko.vst3. */
const Vst3Module& getSharedVst3Module();

//==============================================================================
/** A byte stream that a host hands the plug-in for getState and setState. Instances live on the
    caller's stack or in its members, so reference counting never deletes them. */
class Vst3MemoryStream final : public Steinberg::IBStream,
                               public Steinberg::ISizeableStream
{
public:
    Vst3MemoryStream() = default;
    explicit Vst3MemoryStream (std::vector<std::uint8_t> initialData) : data (std::move (initialData)) {}

    std::vector<std::uint8_t> data;

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID requested, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override  { return ++refCount; }
    Steinberg::uint32 PLUGIN_API release() override { return --refCount; }

    Steinberg::tresult PLUGIN_API read (void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesRead) override;
    Steinberg::tresult PLUGIN_API write (void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesWritten) override;
    Steinberg::tresult PLUGIN_API seek (Steinberg::int64 pos, Steinberg::int32 mode, Steinberg::int64* result) override;
    Steinberg::tresult PLUGIN_API tell (Steinberg::int64* pos) override;
    Steinberg::tresult PLUGIN_API getStreamSize (Steinberg::int64& size) override;
    Steinberg::tresult PLUGIN_API setStreamSize (Steinberg::int64 size) override;

private:
    std::atomic<Steinberg::uint32> refCount { 1 };
    size_t position = 0;
};

//==============================================================================
/** Host automation for one block: one queue per parameter, each with its points. */
class Vst3ParameterChanges final : public Steinberg::Vst::IParameterChanges
{
public:
    class Queue final : public Steinberg::Vst::IParamValueQueue
    {
    public:
        Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID requested, void** obj) override;
        Steinberg::uint32 PLUGIN_API addRef() override  { return 1; }
        Steinberg::uint32 PLUGIN_API release() override { return 1; }

        Steinberg::Vst::ParamID PLUGIN_API getParameterId() override { return id; }
        Steinberg::int32 PLUGIN_API getPointCount() override        { return numPoints; }
        Steinberg::tresult PLUGIN_API getPoint (Steinberg::int32 index, Steinberg::int32& sampleOffset,
                                                Steinberg::Vst::ParamValue& value) override;
        Steinberg::tresult PLUGIN_API addPoint (Steinberg::int32 sampleOffset, Steinberg::Vst::ParamValue value,
                                                Steinberg::int32& index) override;

        Steinberg::Vst::ParamID id = 0;
        Steinberg::int32 numPoints = 0;
        std::array<std::pair<Steinberg::int32, Steinberg::Vst::ParamValue>, 16> points {};
    };

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID requested, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override  { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    Steinberg::int32 PLUGIN_API getParameterCount() override { return numQueues; }
    Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData (Steinberg::int32 index) override;
    Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData (const Steinberg::Vst::ParamID& id,
                                                                   Steinberg::int32& index) override;

    void clear() noexcept { numQueues = 0; }

private:
    std::array<Queue, 4> queues;
    Steinberg::int32 numQueues = 0;
};

//==============================================================================
/** One plug-in instance built straight from the factory, with no framework in between: the audio
    component and the edit controller, connected to each other, processing with a process context
    and parameter changes that the test fills in. */
class Vst3RawInstance final
{
public:
    explicit Vst3RawInstance (const Vst3Module& module);
    ~Vst3RawInstance();

    Vst3RawInstance (const Vst3RawInstance&) = delete;
    Vst3RawInstance& operator= (const Vst3RawInstance&) = delete;

    bool isValid() const noexcept { return component != nullptr && processor != nullptr && controller != nullptr; }

    Steinberg::Vst::IComponent* getComponent() const noexcept          { return component; }
    Steinberg::Vst::IAudioProcessor* getProcessor() const noexcept     { return processor; }
    Steinberg::Vst::IEditController* getController() const noexcept   { return controller; }

    /** setupProcessing, activates the output bus and the component, and starts processing. */
    bool start (double sampleRate, int maxBlockSize);

    /** One process call at the given transport, with the automation queued since the last one. */
    Steinberg::tresult process (const TransportState& transport, float* clock, float* reset, int numSamples);

    /** Queues a point of host automation for the next process call. */
    void queueParameterChange (Steinberg::Vst::ParamID id, double value, Steinberg::int32 sampleOffset = 0);

    std::vector<std::uint8_t> getComponentState();

    /** Hands a state to the component and then to the controller, as hosts restore a project. */
    Steinberg::tresult setState (const std::vector<std::uint8_t>& state);

private:
    Steinberg::Vst::IComponent* component = nullptr;
    Steinberg::Vst::IAudioProcessor* processor = nullptr;
    Steinberg::Vst::IEditController* controller = nullptr;
    Steinberg::Vst::IConnectionPoint* componentConnection = nullptr;
    Steinberg::Vst::IConnectionPoint* controllerConnection = nullptr;
    Vst3ParameterChanges inputChanges, outputChanges;
    Steinberg::Vst::ProcessContext context {};
    bool processing = false;
};

/** Converts a VST 3 UTF-16 string to UTF-8 (the plug-in's strings are ASCII). */
std::string toUtf8 (const Steinberg::Vst::TChar* text);

/** A class ID as 32 upper-case hexadecimal digits, in the byte order of the ID. */
std::string toHex (const Steinberg::TUID id);
