#pragma once

#include <array>
#include <cstdint>

/** What every host must see of the built plug-ins, in one place. */
namespace ExpectedPlugin
{
    /** Where the build put the two deliverables. */
    inline constexpr const char* vst2Path = TIKKO_VST2_PATH;
    inline constexpr const char* vst3BundlePath = TIKKO_VST3_PATH;
    inline constexpr const char* vst3BinaryInBundle = "/Contents/x86_64-linux/tikko.so";

    /** Whether the processor offers a window: the VST 2 has-editor flag and the framework host's
        hasEditor() follow it. */
    inline constexpr bool hasEditor = true;

    inline constexpr const char* name = "tikko";
    inline constexpr const char* maker = "Morvane";
    inline constexpr const char* versionString = "1.1.1";
    /** The VST 2 effect's version field and its answer to effGetVendorVersion, both 111 for
        version 1.1.1. */
    inline constexpr int vst2EffectVersion = 111;
    inline constexpr int vst2VendorVersion = 111;
    inline constexpr std::int32_t versionCode = 0x010101;
    inline constexpr std::int32_t uniqueId = ('M' << 24) | ('V' << 16) | ('T' << 8) | 'K';
    inline constexpr const char* url = "https://morvane.example";
    inline constexpr const char* email = "support@morvane.example";
    inline constexpr const char* subCategories = "Instrument|Synth";
    inline constexpr const char* componentClassId = "5653544D56544B74696B6B6F00000000";
    inline constexpr const char* controllerClassId = "5653454D56544B74696B6B6F00000000";

    /** The VST 3 wrapper's description of the multiplier and of its own bypass parameter. With
        legacy parameter IDs the multiplier's ID is its index, and with the legacy automation type
        the wrapper passes on the processor's 26 steps as a step count of 25. */
    inline constexpr unsigned vst3MultiplierId = 0;
    inline constexpr int vst3MultiplierStepCount = 25;
    inline constexpr unsigned vst3BypassId = 1;

    inline constexpr int numOutputs = 2;
    inline constexpr int numMultipliers = 26;
    inline constexpr int defaultMultiplierIndex = 7;

    /** The multiplier table as hosts show it, and the factor each entry applies to the clock. */
    struct Multiplier
    {
        const char* text;
        double factor;
    };

    inline constexpr std::array<Multiplier, numMultipliers> multipliers {{
        { "1/64", 1.0 / 64.0 }, { "1/32", 1.0 / 32.0 }, { "1/16", 1.0 / 16.0 }, { "1/8", 1.0 / 8.0 },
        { "1/4", 1.0 / 4.0 }, { "1/3", 1.0 / 3.0 }, { "1/2", 1.0 / 2.0 }, { "1", 1.0 },
        { "2", 2.0 }, { "3", 3.0 }, { "4", 4.0 }, { "5", 5.0 }, { "6", 6.0 }, { "7", 7.0 },
        { "8", 8.0 }, { "9", 9.0 }, { "10", 10.0 }, { "11", 11.0 }, { "12", 12.0 }, { "13", 13.0 },
        { "14", 14.0 }, { "15", 15.0 }, { "16", 16.0 }, { "32", 32.0 }, { "64", 64.0 }, { "128", 128.0 }
    }};

    /** The normalised parameter value of a multiplier index, as the processor reports it. */
    inline float valueForIndex (int index)
    {
        return static_cast<float> (index) / static_cast<float> (numMultipliers);
    }
}
