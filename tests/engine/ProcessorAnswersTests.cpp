/*
 * Checks the fixed answers a TikkoAudioProcessor gives a host, that it creates its own editor,
 * that the plugin factory builds one with its default settings, and that TransportRig instances
 * keep separate settings and clock state. Each test builds its own processors, so nothing is
 * carried from one test to the next.
 */
#include "SignalAnalysis.h"
#include "TransportRig.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
    // Whether the processor offers a window; the window itself is tested with the editor.
    constexpr bool processorOffersAnEditor = true;

    TEST (ProcessorAnswers, FixedAnswers)
    {
        TikkoAudioProcessor processor;

        EXPECT_EQ (processor.getName(), "Tikko");
        EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
        EXPECT_FALSE (processor.acceptsMidi());
        EXPECT_FALSE (processor.producesMidi());
        EXPECT_FALSE (processor.supportsDoublePrecisionProcessing());

        EXPECT_EQ (processor.hasEditor(), processorOffersAnEditor);

        EXPECT_EQ (processor.getNumPrograms(), 1);
        EXPECT_EQ (processor.getCurrentProgram(), 0);
        // There is only one program, so asking for program 3 leaves the current program at 0.
        processor.setCurrentProgram (3);
        EXPECT_EQ (processor.getCurrentProgram(), 0);
        // Renaming has no effect: every index, including the out-of-range -1 and 1000, still gives
        // an empty name.
        processor.changeProgramName (0, "Renamed");

        for (const auto index : { 0, 1, -1, 1000 })
            EXPECT_EQ (processor.getProgramName (index), juce::String()) << index;
    }

    TEST (ProcessorAnswers, CreatesAnEditorForItselfWhenItOffersOne)
    {
        // The GUI framework has to be running before an editor can be made. It is declared first
        // so that it is destroyed last, after the editor and the processor.
        const juce::ScopedJuceInitialiser_GUI framework;
        TikkoAudioProcessor processor;
        // Declared after the processor, so the editor is destroyed before the processor it points
        // to.
        const std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());

        if (processorOffersAnEditor)
        {
            ASSERT_NE (editor, nullptr);
            EXPECT_EQ (editor->getAudioProcessor(), &processor);
            EXPECT_EQ (processor.getActiveEditor(), editor.get());
        }
        else
        {
            EXPECT_EQ (editor, nullptr);
        }
    }

    // getNumParameters and isParameterAutomatable are deprecated, so their warnings are silenced
    // for this test only.
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")

    TEST (ProcessorAnswers, OneAutomatableParameter)
    {
        TikkoAudioProcessor processor;

        EXPECT_EQ (processor.getNumParameters(), 1);

        // Index 5 is past the single parameter, yet it is still reported as automatable.
        for (const auto index : { 0, 5 })
            EXPECT_TRUE (processor.isParameterAutomatable (index)) << index;
    }

    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    TEST (ProcessorAnswers, FactoryCreatesATikkoProcessor)
    {
        const std::unique_ptr<juce::AudioProcessor> created (createPluginFilter());

        auto* tikko = dynamic_cast<TikkoAudioProcessor*> (created.get());
        ASSERT_NE (tikko, nullptr);
        // These defaults, 7 and 1, are the baseline that other tests compare against.
        EXPECT_EQ (tikko->multiplierIndex.load(), 7u);
        EXPECT_EQ (tikko->pulseRateSetting.load(), 1u);
    }

    TEST (ProcessorAnswers, TwoInstancesAreIndependent)
    {
        TransportRig changed, untouched, reference;

        changed.processor.pulseRateSetting = 24;
        changed.processor.multiplierIndex = 25;
        changed.render (100000, { 512 });

        EXPECT_EQ (untouched.processor.pulseRateSetting.load(), 1u);
        EXPECT_EQ (untouched.processor.multiplierIndex.load(), 7u);
        EXPECT_FALSE (untouched.processor.hostPlaying.load());

        // The other instance's clock state doesn't leak either: a first start at zero runs as
        // it does in a processor of its own.
        const auto a = untouched.render (30000, { 512 });
        // A fresh instance that no other instance has touched serves as the reference.
        const auto b = reference.render (30000, { 512 });
        EXPECT_EQ (a.clock, b.clock);
        EXPECT_EQ (a.reset, b.reset);
        // The first clock run is held to a fixed count, so that a fault shared by both instances
        // still shows.
        EXPECT_EQ (SignalAnalysis::runLength (a.clock, 0), 5513u);
    }
}
