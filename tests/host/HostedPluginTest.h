#pragma once

#include "PluginUnderTest.h"

#include <gtest/gtest.h>

/** A fresh plug-in instance for each test, on each host path. A missing binary fails the test. */
class HostedPluginTest : public testing::TestWithParam<HostPath>
{
protected:
    void SetUp() override
    {
        std::string error;
        plugin = PluginUnderTest::create (GetParam(), error);
        ASSERT_NE (plugin, nullptr) << error;
    }

    std::unique_ptr<PluginUnderTest> plugin;
    ReferenceClock reference;
    SimulatedTransport transport;
};

inline std::string hostPathName (const testing::TestParamInfo<HostPath>& info)
{
    return toString (info.param);
}

#define TIKKO_INSTANTIATE_FOR_EVERY_HOST(suite) \
    INSTANTIATE_TEST_SUITE_P (EveryHost, suite, testing::ValuesIn (allHostPaths), hostPathName)
