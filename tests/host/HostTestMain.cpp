// The host harness: loads the built tikko.so and tikko.vst3 by path and drives them the way hosts
// do, to catch what class tests can't see: build settings, exported entry points and the
// framework's format wrappers. It never links the plug-in's own code.
//
// Host paths (PluginUnderTest.h, HostedPlugins.cpp), each a PluginUnderTest so one test runs on all:
//   Vst2OwnHost      Vst2Host.h: dlopen, VSTPluginMain or "main", a callback answering version 2400
//                    and the test's VstTimeInfo, dispatcher opcodes, processReplacing; the ABI's
//                    numbers and pin record where fst has none or a shorter one. (The framework's own
//                    VST 2 hosting can't be used: with fst's headers it overruns a heap buffer.)
//   Vst3JuceHosting  JuceVst3Host.h: VST3PluginFormat, a play head the test moves, setValue for
//                    automation, the framework host's "VST3PluginState" document for state.
//   Vst3Raw          Vst3RawHost.h: dlopen, ModuleEntry, GetPluginFactory, component and controller
//                    connected directly, ProcessContext and IParameterChanges filled by the test.
// Expected output comes from ReferenceClock, itself pinned by the worked figures in AudioTests.
// What hosts must see (names, IDs, versions, the has-editor switch) is in ExpectedPlugin.h.
//
// Checks:
//   IdentityTests   VST 2 effect fields, flags, opcodes 35/45/47/48/49, tail, keys, MIDI channels,
//                   program, MIDI capabilities, output pins, both entry points (version 111, no
//                   effect for host version 0); VST 3 exports,
//                   factory info, both classes (IDs, categories, flags, versions, cardinality),
//                   buses, sample sizes, tail, units and program list, the editor view; the
//                   framework host's scan and instance answers.
//   AudioTests      "4 ppqn" over two bars in irregular blocks, a jump back at a loop end, a spread
//                   of settings against the reference, silence when stopped, on every host path;
//                   silence without time info and when bypassed through opcode 44 (VST 2);
//                   VST 3 pre-roll.
//   ParameterTests  automation taking effect in its block, the value 1.0, texts, on every path;
//                   VST 2 opcodes and get/set; VST 3 parameter infos, Bypass, texts for any value,
//                   the last queued point of a block; the framework host's parameter objects.
//   StateTests      the 55-byte VST 2 chunk and the VST 3 component-state layout; every setting
//                   round-tripping into a fresh instance; damaged states leaving a running instance
//                   unchanged; VST 3 streams cut where the wrapper copes (not inside its headers).
//   LifecycleTests  50 instances in a row and 16 side by side with their own settings, per path.
//
// The plug-in windows are checked by TikkoWindowTests (WindowTestMain.cpp), which needs an X
// server of its own; this program needs no display.
//
// To add a check for every host, write a TEST_P on a HostedPluginTest subclass and instantiate it
// with TIKKO_INSTANTIATE_FOR_EVERY_HOST; anything format-specific goes beside the others of its file.
#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

int main (int argc, char** argv)
{
    // The framework's VST 3 hosting posts to the message manager, so the tests run on its thread.
    const juce::ScopedJuceInitialiser_GUI juce;
    testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
