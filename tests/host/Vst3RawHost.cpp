/*
 * Loads the plug-in binary with dlopen and drives it the way a bare VST 3 host does. Vst3Module
 * resolves the three entry symbols, enters the module and keeps the factory. Vst3RawInstance asks
 * that factory for the audio component and the edit controller by category, initializes and
 * cross-connects them, and hands the controller the component's state. Processing needs start()
 * first, then repeated process() calls that build a process context from a TransportState and pass
 * Vst3ParameterChanges queues, which are emptied after every call. Vst3MemoryStream carries state
 * bytes both ways, and teardown undoes the setup in reverse.
 */
#include "Vst3RawHost.h"

#include "ExpectedPlugin.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstring>

using namespace Steinberg;

//==============================================================================
Vst3Module::Vst3Module (const std::string& bundlePath)
{
    // Plain string concatenation, so the bundle path and vst3BinaryInBundle together must supply
    // the path separator.
    const auto binaryPath = bundlePath + ExpectedPlugin::vst3BinaryInBundle;
    // RTLD_NOW resolves every symbol at load, so a missing dependency fails here rather than at a
    // later call; RTLD_LOCAL keeps the plug-in's symbols out of the global namespace seen by later
    // loads.
    handle = dlopen (binaryPath.c_str(), RTLD_NOW | RTLD_LOCAL);

    if (handle == nullptr)
    {
        // The loader's message is kept for getError; factory stays nullptr, so getFactory reports
        // the failure.
        error = dlerror();
        return;
    }

    using ModuleEntryFunction = bool (*) (void*);
    using GetFactoryFunction = IPluginFactory* (PLUGIN_API*)();

    const auto moduleEntry = reinterpret_cast<ModuleEntryFunction> (dlsym (handle, "ModuleEntry"));
    // Kept as a member because the destructor calls it; each early return below clears it again,
    // so ModuleExit runs only after a successful ModuleEntry.
    moduleExit = reinterpret_cast<bool (*)()> (dlsym (handle, "ModuleExit"));
    const auto getFactory = reinterpret_cast<GetFactoryFunction> (dlsym (handle, "GetPluginFactory"));

    // All three symbols must resolve, or the module is left unentered and without a factory.
    if (moduleEntry == nullptr || moduleExit == nullptr || getFactory == nullptr)
    {
        error = "missing ModuleEntry, ModuleExit or GetPluginFactory in " + binaryPath;
        moduleExit = nullptr;
        return;
    }

    // ModuleEntry receives the dlopen handle; on false the module counts as not entered.
    if (! moduleEntry (handle))
    {
        error = "ModuleEntry failed";
        moduleExit = nullptr;
        return;
    }

    // The returned factory carries a reference that the destructor releases.
    factory = getFactory();

    if (factory == nullptr)
        error = "GetPluginFactory gave no factory";
}

Vst3Module::~Vst3Module()
{
    // The factory is released first, while the module is still entered and loaded, because its
    // code lives in the library; ModuleExit comes next and dlclose last.
    if (factory != nullptr)
        factory->release();

    if (moduleExit != nullptr)
        moduleExit();

    if (handle != nullptr)
        dlclose (handle);
}

const Vst3Module& getSharedVst3Module()
{
    // Loaded on the first call and kept until program exit; a failed load stays recorded in
    // getError and is not retried.
    static const Vst3Module module (ExpectedPlugin::vst3BundlePath);
    return module;
}

bool Vst3Module::exports (const char* symbolName) const
{
    // False whenever loading failed, since there is no handle to search.
    return handle != nullptr && dlsym (handle, symbolName) != nullptr;
}

//==============================================================================
namespace
{
    template <typename Interface>
    tresult answerQuery (Interface* self, const TUID requested, void** obj)
    {
        // Requests for Interface or for FUnknown add a reference and return self; any other ID
        // sets obj to nullptr and gives kNoInterface.
        if (FUnknownPrivate::iidEqual (requested, Interface::iid) || FUnknownPrivate::iidEqual (requested, FUnknown::iid))
        {
            self->addRef();
            *obj = self;
            return kResultOk;
        }

        *obj = nullptr;
        return kNoInterface;
    }

    /** Queries an interface and keeps the reference that the query adds. */
    template <typename Interface>
    Interface* queryInto (FUnknown* object)
    {
        void* obj = nullptr;

        // A null object or a refused query both give nullptr; on success the caller owns the added
        // reference and hands it back through releaseAndClear.
        if (object == nullptr || object->queryInterface (Interface::iid, &obj) != kResultOk)
            return nullptr;

        return static_cast<Interface*> (obj);
    }

    template <typename Interface>
    void releaseAndClear (Interface*& object)
    {
        if (object != nullptr)
            object->release();

        // Nulled so that a repeated call, as in the destructor, releases nothing twice.
        object = nullptr;
    }
}

//==============================================================================
tresult PLUGIN_API Vst3MemoryStream::queryInterface (const TUID requested, void** obj)
{
    // Checked before answerQuery, which knows only one interface; the static_cast yields the
    // ISizeableStream base, whose address differs from the IBStream base under multiple
    // inheritance.
    if (FUnknownPrivate::iidEqual (requested, ISizeableStream::iid))
    {
        addRef();
        *obj = static_cast<ISizeableStream*> (this);
        return kResultOk;
    }

    return answerQuery<IBStream> (this, requested, obj);
}

tresult PLUGIN_API Vst3MemoryStream::read (void* buffer, int32 numBytes, int32* numBytesRead)
{
    // The position can lie past the end after a seek, and then nothing is available; with 10 bytes
    // at position 7 and 5 requested, count is 3 and the position ends at 10.
    const auto available = position < data.size() ? data.size() - position : 0;
    // A negative request is treated as zero bytes.
    const auto count = std::min (available, static_cast<size_t> (std::max (numBytes, 0)));

    if (count > 0)
        std::memcpy (buffer, data.data() + position, count);

    position += count;

    if (numBytesRead != nullptr)
        *numBytesRead = static_cast<int32> (count);

    // A short or empty read still succeeds; the caller sees the end only through numBytesRead.
    return kResultOk;
}

tresult PLUGIN_API Vst3MemoryStream::write (void* buffer, int32 numBytes, int32* numBytesWritten)
{
    if (numBytes < 0)
        return kInvalidArgument;

    const auto count = static_cast<size_t> (numBytes);

    // Writing past the end grows the data; if a seek left the position beyond the end, resize
    // zero-fills the gap, so 4 bytes at position 6 plus a 2-byte write give 8 bytes with bytes 4
    // and 5 zero.
    if (position + count > data.size())
        data.resize (position + count);

    std::memcpy (data.data() + position, buffer, count);
    position += count;

    if (numBytesWritten != nullptr)
        *numBytesWritten = numBytes;

    return kResultOk;
}

tresult PLUGIN_API Vst3MemoryStream::seek (int64 pos, int32 mode, int64* result)
{
    // Any mode other than current or end counts from the start.
    const auto base = mode == kIBSeekCur ? static_cast<int64> (position)
                    : mode == kIBSeekEnd ? static_cast<int64> (data.size())
                                         : int64 { 0 };

    // Only a negative target is refused; seeking past the end is allowed and read then returns
    // nothing.
    if (base + pos < 0)
        return kInvalidArgument;

    position = static_cast<size_t> (base + pos);

    if (result != nullptr)
        *result = static_cast<int64> (position);

    return kResultTrue;
}

tresult PLUGIN_API Vst3MemoryStream::tell (int64* pos)
{
    if (pos == nullptr)
        return kInvalidArgument;

    *pos = static_cast<int64> (position);
    return kResultTrue;
}

tresult PLUGIN_API Vst3MemoryStream::getStreamSize (int64& size)
{
    size = static_cast<int64> (data.size());
    return kResultTrue;
}

tresult PLUGIN_API Vst3MemoryStream::setStreamSize (int64 size)
{
    if (size < 0)
        return kInvalidArgument;

    // The position is not moved, so it can end up past the new size.
    data.resize (static_cast<size_t> (size));
    return kResultTrue;
}

//==============================================================================
tresult PLUGIN_API Vst3ParameterChanges::Queue::queryInterface (const TUID requested, void** obj)
{
    return answerQuery<Vst::IParamValueQueue> (this, requested, obj);
}

tresult PLUGIN_API Vst3ParameterChanges::Queue::getPoint (int32 index, int32& sampleOffset, Vst::ParamValue& value)
{
    // Only points already added are valid, not all 16 slots of the array.
    if (index < 0 || index >= numPoints)
        return kInvalidArgument;

    sampleOffset = points[static_cast<size_t> (index)].first;
    value = points[static_cast<size_t> (index)].second;
    return kResultOk;
}

tresult PLUGIN_API Vst3ParameterChanges::Queue::addPoint (int32 sampleOffset, Vst::ParamValue value, int32& index)
{
    // Each queue holds at most 16 points; a further point gives kResultFalse and leaves index
    // unchanged.
    if (numPoints >= static_cast<int32> (points.size()))
        return kResultFalse;

    // Points are kept in call order, not sorted by sample offset.
    index = numPoints++;
    points[static_cast<size_t> (index)] = { sampleOffset, value };
    return kResultOk;
}

tresult PLUGIN_API Vst3ParameterChanges::queryInterface (const TUID requested, void** obj)
{
    return answerQuery<Vst::IParameterChanges> (this, requested, obj);
}

Vst::IParamValueQueue* PLUGIN_API Vst3ParameterChanges::getParameterData (int32 index)
{
    return index >= 0 && index < numQueues ? &queues[static_cast<size_t> (index)] : nullptr;
}

Vst::IParamValueQueue* PLUGIN_API Vst3ParameterChanges::addParameterData (const Vst::ParamID& id, int32& index)
{
    // A parameter already queued this block gets its existing queue back, so each ID has a single
    // queue.
    for (int32 i = 0; i < numQueues; ++i)
    {
        if (queues[static_cast<size_t> (i)].id == id)
        {
            index = i;
            return &queues[static_cast<size_t> (i)];
        }
    }

    // At most 4 parameters per block; a fifth distinct ID gets nullptr.
    if (numQueues >= static_cast<int32> (queues.size()))
        return nullptr;

    index = numQueues++;
    auto& queue = queues[static_cast<size_t> (index)];
    queue.id = id;
    // Slots are reused after clear(), which resets only numQueues, so the old points are dropped
    // here.
    queue.numPoints = 0;
    return &queue;
}

//==============================================================================
namespace
{
    /** Finds a factory class by its category and converts its class ID. */
    bool findClass (IPluginFactory& factory, const char* category, TUID classId)
    {
        // The first class of the requested category wins.
        for (int32 i = 0; i < factory.countClasses(); ++i)
        {
            PClassInfo info {};

            if (factory.getClassInfo (i, &info) == kResultOk && std::strcmp (info.category, category) == 0)
            {
                // The class ID is copied into the caller's TUID for createInstance.
                std::memcpy (classId, info.cid, sizeof (TUID));
                return true;
            }
        }

        return false;
    }

    template <typename Interface>
    Interface* createFromFactory (IPluginFactory& factory, const char* category)
    {
        TUID classId {};

        if (! findClass (factory, category, classId))
            return nullptr;

        void* obj = nullptr;

        // A created instance comes with one reference owned by the caller.
        if (factory.createInstance (classId, Interface::iid, &obj) != kResultOk)
            return nullptr;

        return static_cast<Interface*> (obj);
    }
}

Vst3RawInstance::Vst3RawInstance (const Vst3Module& module)
{
    auto* factory = module.getFactory();

    // Without a factory every pointer stays null and isValid is false.
    if (factory == nullptr)
        return;

    component = createFromFactory<Vst::IComponent> (*factory, kVstAudioEffectClass);
    controller = createFromFactory<Vst::IEditController> (*factory, kVstComponentControllerClass);

    // If only one part was created, it is still released by the destructor, which checks each
    // pointer.
    if (component == nullptr || controller == nullptr)
        return;

    // No host context is passed, so the plug-in gets no host application interface.
    component->initialize (nullptr);
    controller->initialize (nullptr);

    // These queries add references to the same objects; the destructor releases them before the
    // parts themselves.
    processor = queryInto<Vst::IAudioProcessor> (component);
    componentConnection = queryInto<Vst::IConnectionPoint> (component);
    controllerConnection = queryInto<Vst::IConnectionPoint> (controller);

    // Connected directly, without a message proxy, as hosts that run both parts in one process do.
    if (componentConnection != nullptr && controllerConnection != nullptr)
    {
        // Connected in both directions so that each side can send messages to the other.
        componentConnection->connect (controllerConnection);
        controllerConnection->connect (componentConnection);
    }

    // The host hands the controller the component's state straight after creating it.
    Vst3MemoryStream state;

    // getState writes and leaves the position at the end, so the stream is rewound before the
    // controller reads it.
    if (component->getState (&state) == kResultOk)
    {
        state.seek (0, IBStream::kIBSeekSet, nullptr);
        controller->setComponentState (&state);
    }
}

Vst3RawInstance::~Vst3RawInstance()
{
    // processing is set only by a fully successful start, so a failed start skips this step.
    if (processing)
    {
        processor->setProcessing (false);
        component->setActive (false);
    }

    // Disconnected before any release or terminate, while both sides still exist.
    if (componentConnection != nullptr && controllerConnection != nullptr)
    {
        componentConnection->disconnect (controllerConnection);
        controllerConnection->disconnect (componentConnection);
    }

    releaseAndClear (componentConnection);
    releaseAndClear (controllerConnection);
    releaseAndClear (processor);

    // Terminated only after the extra queried references are gone, and released last.
    if (controller != nullptr)
        controller->terminate();

    if (component != nullptr)
        component->terminate();

    releaseAndClear (controller);
    releaseAndClear (component);
}

bool Vst3RawInstance::start (double sampleRate, int maxBlockSize)
{
    // Realtime mode, 32-bit samples, the largest block and the sample rate, in the field order of
    // ProcessSetup.
    Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample32, maxBlockSize, sampleRate };

    if (processor->setupProcessing (setup) != kResultOk)
        return false;

    // Only the first audio output bus is activated, and its result is not checked.
    component->activateBus (Vst::kAudio, Vst::kOutput, 0, true);

    // A failure here returns with processing still false, so the destructor does not stop what
    // never started.
    if (component->setActive (true) != kResultOk)
        return false;

    processor->setProcessing (true);
    processing = true;
    return true;
}

tresult Vst3RawInstance::process (const TransportState& transport, float* clock, float* reset, int numSamples)
{
    // Reset each block so that flags from the previous block, such as playing, do not carry over.
    context = {};
    context.sampleRate = transport.sampleRate;
    context.projectTimeSamples = transport.timeInSamples;
    context.projectTimeMusic = transport.ppqPosition;
    context.tempo = transport.bpm;
    context.timeSigNumerator = transport.numerator;
    context.timeSigDenominator = transport.denominator;
    // Tempo, time signature and musical position are always marked valid; playing and cycle are
    // added only when the transport says so.
    context.state = Vst::ProcessContext::kTempoValid | Vst::ProcessContext::kTimeSigValid
                  | Vst::ProcessContext::kProjectTimeMusicValid;

    if (transport.playing)
        context.state |= Vst::ProcessContext::kPlaying;

    if (transport.looping)
        context.state |= Vst::ProcessContext::kCycleActive;

    // One output bus with two channels, clock and reset; the caller owns both buffers, which must
    // hold numSamples floats each.
    float* channels[] = { clock, reset };
    Vst::AudioBusBuffers output;
    output.numChannels = 2;
    output.channelBuffers32 = channels;

    Vst::ProcessData data;
    data.processMode = Vst::kRealtime;
    data.symbolicSampleSize = Vst::kSample32;
    data.numSamples = numSamples;
    data.numOutputs = 1;
    data.outputs = &output;
    data.inputParameterChanges = &inputChanges;
    data.outputParameterChanges = &outputChanges;
    data.processContext = &context;

    const auto result = processor->process (data);
    // Cleared after every call, so queued automation applies to one block only, and whatever the
    // plug-in wrote to the output changes is dropped.
    inputChanges.clear();
    outputChanges.clear();
    return result;
}

void Vst3RawInstance::queueParameterChange (Vst::ParamID id, double value, int32 sampleOffset)
{
    int32 index = 0;

    // index is reused as the out-parameter for the point; a value is silently lost when the queues
    // or the queue's points are full.
    if (auto* queue = inputChanges.addParameterData (id, index))
        queue->addPoint (sampleOffset, value, index);
}

std::vector<std::uint8_t> Vst3RawInstance::getComponentState()
{
    Vst3MemoryStream stream;

    // A failed getState gives an empty vector, which looks the same as an empty state.
    if (component->getState (&stream) != kResultOk)
        return {};

    // The whole buffer is returned, regardless of the stream position.
    return stream.data;
}

tresult Vst3RawInstance::setState (const std::vector<std::uint8_t>& state)
{
    // Each part reads its own stream from position 0; only the component's result is returned, and
    // the controller's is ignored.
    Vst3MemoryStream componentStream (state);
    const auto result = component->setState (&componentStream);

    Vst3MemoryStream controllerStream (state);
    controller->setComponentState (&controllerStream);
    return result;
}

//==============================================================================
std::string toUtf8 (const Vst::TChar* text)
{
    std::string result;

    for (; *text != 0; ++text)
        result += *text < 0x80 ? static_cast<char> (*text) : '?';

    return result;
}

std::string toHex (const TUID id)
{
    static constexpr const char* digits = "0123456789ABCDEF";
    std::string result;

    // Sixteen bytes give 32 digits, high nibble first; a byte 0x3C becomes "3C".
    for (int i = 0; i < 16; ++i)
    {
        const auto byte = static_cast<unsigned char> (id[i]);
        result += digits[byte >> 4];
        result += digits[byte & 15];
    }

    return result;
}
