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

    /** Whether the processor offers a window. Flip this when the editor is switched on: the VST 2
        flag check follows it, and window checks belong behind it. */
    inline constexpr bool hasEditor = false;

    inline constexpr const char* name = "tikko";
    inline constexpr const char* maker = "Morvane";
    inline constexpr const char* versionString = "1.1.1";
    /** The framework's VST 2 wrapper reports the version code itself (65793) as the effect's
        version and for effGetVendorVersion, not 111: its decimal encoding applies only below
        major version 1. Change this if the build is made to report 111. */
    inline constexpr int vst2Version = 0x010101;
    inline constexpr std::int32_t versionCode = 0x010101;
    inline constexpr std::int32_t uniqueId = ('M' << 24) | ('V' << 16) | ('T' << 8) | 'K';
    inline constexpr const char* url = "https://morvane.example";
    inline constexpr const char* email = "support@morvane.example";
    inline constexpr const char* subCategories = "Instrument|Synth";
    inline constexpr const char* componentClassId = "5653544D56544B74696B6B6F00000000";
    inline constexpr const char* controllerClassId = "5653454D56544B74696B6B6F00000000";

    /** The VST 3 wrapper's description of the multiplier and of its own bypass parameter. The
        build doesn't set JUCE_FORCE_USE_LEGACY_PARAM_IDS, so the wrapper derives the ID from a
        hash of the parameter's identifier "0" instead of using the index; nor
        JUCE_FORCE_LEGACY_PARAMETER_AUTOMATION_TYPE, so it describes the index-based parameter as
        continuous, with a step count of 0 rather than 25. */
    inline constexpr unsigned vst3MultiplierId = 48;
    inline constexpr int vst3MultiplierStepCount = 0;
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
