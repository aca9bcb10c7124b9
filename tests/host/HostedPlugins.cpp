// The three host paths behind PluginUnderTest. Each keeps to its own host's API, so a difference
// between the paths is a difference between the wrappers.
#include "PluginUnderTest.h"

#include "JuceVst3Host.h"
#include "Vst2Host.h"
#include "Vst3RawHost.h"

namespace
{
    // All three host paths prepare at this one rate, so the same transport gives the same expected
    // clock on each, and ReferenceClock figures in samples line up across them.
    constexpr double sampleRate = 44100.0;

    //==============================================================================
    class Vst2PluginUnderTest final : public PluginUnderTest
    {
    public:
        // The effect is created by the instance from the module's entry point; when none comes
        // back the instance holds a null effect, and nothing else here may touch it.
        explicit Vst2PluginUnderTest (const Vst2Module& module) : instance (module)
        {
            // Start only a real effect; a null one is left for the factory function below, which
            // turns it into a failure message through isValid.
            if (instance.getEffect() != nullptr)
                instance.start (sampleRate, maxBlockSize);
        }

        // Only true when the entry point produced an effect; every other method dereferences
        // getEffect without a check and relies on this having passed.
        bool isValid() const { return instance.getEffect() != nullptr; }

        void process (const TransportState& transport, float* clock, float* reset, int numSamples) override
        {
            instance.process (transport, clock, reset, numSamples);
        }

        void automateMultiplier (float value) override
        {
            // Index 0 is the effect's only parameter, so the multiplier is set straight through
            // the effect's own setParameter, the way a VST 2 host automates.
            instance.getEffect()->setParameter (instance.getEffect(), 0, value);
        }

        float getMultiplierValue() override
        {
            // Reads back through the same effect function, so the value is the one the plug-in
            // holds, not a copy kept by the test.
            return instance.getEffect()->getParameter (instance.getEffect(), 0);
        }

        std::string getMultiplierText() override
        {
            // The display text for parameter 0 as the plug-in formats it at its current value.
            return instance.getString (effGetParamDisplay, 0);
        }

        StateChunks::Bytes getProcessorChunk() override
        {
            // The chunk is taken straight from the effect, with no wrapper around it to strip.
            return instance.getChunk();
        }

        void restoreProcessorChunk (const StateChunks::Bytes& chunk) override
        {
            // The bytes go back unchanged; the VST 2 chunk needs no wrapping, unlike the VST 3
            // paths below.
            instance.setChunk (chunk.data(), chunk.size());
        }

        Vst2Instance* getVst2Instance() override { return &instance; }

    private:
        Vst2Instance instance;
    };

    //==============================================================================
    class Vst3JucePluginUnderTest final : public PluginUnderTest
    {
    public:
        // Takes ownership of an instance already made by the framework's VST 3 hosting.
        explicit Vst3JucePluginUnderTest (std::unique_ptr<juce::AudioPluginInstance> pluginInstance)
            : instance (std::move (pluginInstance))
        {
            // The play head is installed before preparing, so every block from the first finds a
            // position to read.
            instance->setPlayHead (&playHead);
            // Paired with releaseResources in the destructor; both use the shared rate and the
            // largest block the tests send.
            instance->prepareToPlay (sampleRate, maxBlockSize);
        }

        ~Vst3JucePluginUnderTest() override
        {
            // Undoes prepareToPlay before the instance is destroyed with the unique_ptr member.
            instance->releaseResources();
        }

        void process (const TransportState& transport, float* clock, float* reset, int numSamples) override
        {
            // Copied into the play head before the block, so the position the plug-in asks for
            // during processBlock is this block's transport.
            playHead.state = transport;

            float* channels[] = { clock, reset };
            // The buffer refers to the caller's two arrays without allocating, so the plug-in
            // writes the clock into channel 0 and the reset into channel 1 in place.
            juce::AudioBuffer<float> buffer (channels, 2, numSamples);
            // An empty MIDI buffer, since the plug-in neither takes nor makes MIDI.
            juce::MidiBuffer midi;
            instance->processBlock (buffer, midi);
        }

        void automateMultiplier (float value) override
        {
            // setValue takes a normalised value, the same 0 to 1 range as the other paths'
            // automation.
            getMultiplierParameter().setValue (value);
        }

        float getMultiplierValue() override
        {
            return getMultiplierParameter().getValue();
        }

        std::string getMultiplierText() override
        {
            return getMultiplierParameter().getCurrentValueAsText().toStdString();
        }

        StateChunks::Bytes getProcessorChunk() override
        {
            juce::MemoryBlock hostState;
            instance->getStateInformation (hostState);

            // The framework host stores its state as binary-encoded XML; anything else gives a
            // null document.
            const auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), static_cast<int> (hostState.getSize()));

            // A missing document or a missing component child gives an empty chunk, which a test
            // then sees as a wrong state rather than a crash.
            if (xml == nullptr || xml->getChildByName ("IComponent") == nullptr)
                return {};

            juce::MemoryBlock componentState;

            // The component's own state sits in the child as base64 text; text that does not
            // decode also gives an empty chunk.
            if (! componentState.fromBase64Encoding (xml->getChildByName ("IComponent")->getAllSubText()))
                return {};

            const auto* bytes = static_cast<const std::uint8_t*> (componentState.getData());
            // The component state has the wrapper's layout around the processor's chunk, and only
            // the inner chunk is returned so that all three paths compare the same bytes.
            return StateChunks::extractProcessorChunk ({ bytes, bytes + componentState.getSize() });
        }

        void restoreProcessorChunk (const StateChunks::Bytes& chunk) override
        {
            // The framework's host keeps a plug-in's state as this document around the
            // component's state; a project saved by it comes back the same way.
            const auto componentState = StateChunks::makeVst3State (chunk);
            // Mirrors getProcessorChunk step for step: wrap the chunk as a component state, base64
            // it into the IComponent child, then encode the document as binary XML.
            juce::XmlElement hostState ("VST3PluginState");
            hostState.createNewChildElement ("IComponent")
                     ->addTextElement (juce::MemoryBlock (componentState.data(), componentState.size()).toBase64Encoding());

            juce::MemoryBlock data;
            juce::AudioProcessor::copyXmlToBinary (hostState, data);
            // The instance reads the document back the same way it writes one, so a chunk
            // round-trips only if both directions agree.
            instance->setStateInformation (data.getData(), static_cast<int> (data.getSize()));
        }

    private:
        juce::AudioProcessorParameter& getMultiplierParameter()
        {
            // The multiplier is the first parameter the framework host lists; the pointer is
            // dereferenced without a check, so an empty list is not handled here.
            return *instance->getParameters()[0];
        }

        // Declared before the instance so it is destroyed after it, and the instance never holds a
        // dangling play head.
        TransportPlayHead playHead;
        std::unique_ptr<juce::AudioPluginInstance> instance;
    };

    //==============================================================================
    class Vst3RawPluginUnderTest final : public PluginUnderTest
    {
    public:
        explicit Vst3RawPluginUnderTest (const Vst3Module& module) : instance (module)
        {
            if (instance.isValid())
            {
                // Hosts address parameters by the IDs the controller lists, not by index.
                Steinberg::Vst::ParameterInfo info {};
                // The && short-circuits: when the controller lists no parameter 0, start is never
                // called and started stays false.
                started = instance.getController()->getParameterInfo (0, info) == Steinberg::kResultOk
                       && instance.start (sampleRate, maxBlockSize);
                // The info was zeroed, so a failed query leaves the ID at 0; isValid then rejects
                // the instance anyway.
                multiplierId = info.id;
            }
        }

        // Both the component and controller and the start above must have succeeded.
        bool isValid() const { return instance.isValid() && started; }

        void process (const TransportState& transport, float* clock, float* reset, int numSamples) override
        {
            instance.process (transport, clock, reset, numSamples);
        }

        void automateMultiplier (float value) override
        {
            // A host moves its controller's copy and queues the change for the processor.
            instance.getController()->setParamNormalized (multiplierId, value);
            // The processor only sees the change through this queue, delivered in a later process
            // call; reading the value back asks the controller.
            instance.queueParameterChange (multiplierId, value);
        }

        float getMultiplierValue() override
        {
            // The controller's normalised value comes back as a double and is narrowed to match
            // the other paths' float.
            return static_cast<float> (instance.getController()->getParamNormalized (multiplierId));
        }

        std::string getMultiplierText() override
        {
            Steinberg::Vst::String128 text {};
            // Text for the controller's current value, so it follows whatever automateMultiplier
            // last set on the controller.
            instance.getController()->getParamStringByValue (multiplierId, instance.getController()->getParamNormalized (multiplierId), text);
            // VST 3 strings are UTF-16 and are converted so that all paths return the same kind of
            // string.
            return toUtf8 (text);
        }

        StateChunks::Bytes getProcessorChunk() override
        {
            // The raw component state, with its wrapper layout stripped as on the framework path.
            return StateChunks::extractProcessorChunk (instance.getComponentState());
        }

        void restoreProcessorChunk (const StateChunks::Bytes& chunk) override
        {
            // Wrapped in the component-state layout first, since the component expects that and
            // not the bare chunk.
            instance.setState (StateChunks::makeVst3State (chunk));
        }

        Vst3RawInstance* getVst3RawInstance() override { return &instance; }

    private:
        Vst3RawInstance instance;
        Steinberg::Vst::ParamID multiplierId = 0;
        bool started = false;
    };
}

//==============================================================================
std::unique_ptr<PluginUnderTest> createVst2PluginUnderTest (std::string& errorMessage)
{
    // A module whose entry point could not be found carries its loading error, which becomes the
    // test's failure message.
    const auto& module = getSharedVst2Module();

    if (module.getEntryPoint() == nullptr)
    {
        errorMessage = module.getError();
        return nullptr;
    }

    auto plugin = std::make_unique<Vst2PluginUnderTest> (module);

    // The entry point was found but returned no effect for this host.
    if (! plugin->isValid())
    {
        errorMessage = "VSTPluginMain gave no effect";
        return nullptr;
    }

    return plugin;
}

std::unique_ptr<PluginUnderTest> createVst3JucePluginUnderTest (std::string& errorMessage)
{
    juce::String error;
    auto instance = JuceVst3Host::createInstance (sampleRate, PluginUnderTest::maxBlockSize, error);

    // The framework's error text becomes the failure message when no instance could be made.
    if (instance == nullptr)
    {
        errorMessage = error.toStdString();
        return nullptr;
    }

    return std::make_unique<Vst3JucePluginUnderTest> (std::move (instance));
}

std::unique_ptr<PluginUnderTest> createVst3RawPluginUnderTest (std::string& errorMessage)
{
    const auto& module = getSharedVst3Module();

    // Without a factory the module could not be loaded or its exports were not found.
    if (module.getFactory() == nullptr)
    {
        errorMessage = module.getError();
        return nullptr;
    }

    auto plugin = std::make_unique<Vst3RawPluginUnderTest> (module);

    if (! plugin->isValid())
    {
        errorMessage = "the factory's component or controller could not be created and started";
        return nullptr;
    }

    return plugin;
}
