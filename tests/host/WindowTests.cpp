// The plug-in window through both deliverables, in the X server that WindowTestMain starts: the
// view's size and its refusal of others, what the X server shows of the panel against the
// committed pictures, the playing lamp following the transport, a real click on "32 ppqn"
// changing the clock, a host parameter change moving the knob, and a hundred openings.
#include "ExpectedPanel.h"
#include "HostAudioThread.h"
#include "HostedPluginTest.h"
#include "PluginWindow.h"
#include "Vst3RawHost.h"

#include <filesystem>
#include <sstream>

using namespace std::chrono_literals;

namespace
{
    // Generous: the panel repaints continuously, so a change shows within a few frames; the time
    // only matters on a loaded machine.
    constexpr auto paintTimeout = 20s;

    /** How far, per area, a screenshot may stray from the expected picture (the mean of the
        largest channel difference, 0 to 255): both come from the same pictures through the
        framework's software renderer, so only rounding differs. */
    constexpr double tolerance = 3.0;

    /** Compares a screenshot with the look, area by area; the failures, or an empty text. */
    std::string describeMismatches (const juce::Image& screenshot, const ExpectedPanel::Look& look)
    {
        if (screenshot.isNull())
            return "no screenshot";

        const auto expected = ExpectedPanel::render (look);
        std::vector<ExpectedPanel::Area> areas = ExpectedPanel::getBackgroundAreas();

        static const char* const buttonNames[] { "\"4 ppqn\" key", "\"32 ppqn\" key", "\"96 ppqn\" key" };

        for (int i = 0; i < 3; ++i)
            areas.push_back ({ buttonNames[i], ExpectedPanel::keyOf (ExpectedPanel::pulseRateButtons[i]) });

        areas.push_back ({ "playing lamp", ExpectedPanel::discOf (ExpectedPanel::playingLamp) });
        areas.push_back ({ "looping lamp", ExpectedPanel::discOf (ExpectedPanel::loopingLamp) });
        areas.push_back ({ "knob", ExpectedPanel::knob });

        std::ostringstream report;

        for (const auto& area : areas)
        {
            const auto difference = ExpectedPanel::meanDifference (screenshot, expected, area.bounds);

            if (difference > tolerance)
                report << area.name << " differs by " << difference << "; ";
        }

        return report.str();
    }

    int countOpenFileDescriptors()
    {
        return static_cast<int> (std::distance (std::filesystem::directory_iterator ("/proc/self/fd"),
                                                std::filesystem::directory_iterator()));
    }

    /** The distances in samples between the clock's rising edges. */
    std::vector<int> measurePeriods (const std::vector<float>& clock)
    {
        std::vector<int> periods;
        int lastRise = -1;

        for (size_t i = 1; i < clock.size(); ++i)
        {
            if (clock[i - 1] < 0.0f && clock[i] > 0.0f)
            {
                if (lastRise >= 0)
                    periods.push_back (static_cast<int> (i) - lastRise);

                lastRise = static_cast<int> (i);
            }
        }

        return periods;
    }

    std::vector<float> renderClock (PluginUnderTest& plugin, SimulatedTransport& transport, int numSamples)
    {
        constexpr int blockSize = 512;
        std::vector<float> clock;
        std::vector<float> blockClock (blockSize), blockReset (blockSize);

        for (int done = 0; done < numSamples; done += blockSize)
        {
            plugin.process (transport.state, blockClock.data(), blockReset.data(), blockSize);
            transport.advance (blockSize);
            clock.insert (clock.end(), blockClock.begin(), blockClock.end());
        }

        return clock;
    }
}

//==============================================================================
/** A fresh instance on one host path with its window not yet open, and the pointer off it. */
class PluginWindowTest : public testing::TestWithParam<HostPath>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (session.isOpen()) << "no X display at \"" << juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}) << "\"";

        std::string error;
        plugin = PluginUnderTest::create (GetParam(), error);
        ASSERT_NE (plugin, nullptr) << error;
        window = PluginWindow::create (*plugin, session, error);
        ASSERT_NE (window, nullptr) << error;

        if (session.hasXTest())
            session.movePointerAway();
    }

    void TearDown() override
    {
        window.reset();
        plugin.reset();
    }

    std::string screenshotName (const std::string& what) const
    {
        return toString (GetParam()) + "-" + what;
    }

    /** Runs events until the screenshot shows the look; fails the test with the mismatching
        areas otherwise. Saves the last screenshot under the name either way. */
    ::testing::AssertionResult waitForLook (const ExpectedPanel::Look& look, const std::string& name)
    {
        juce::Image screenshot;
        std::string mismatches;

        const auto shown = window->runEventsUntil ([&]
        {
            screenshot = window->takeScreenshot();
            mismatches = describeMismatches (screenshot, look);
            return mismatches.empty();
        }, paintTimeout);

        const auto path = ExpectedPanel::saveScreenshot (screenshot, screenshotName (name));

        if (shown)
            return ::testing::AssertionSuccess();

        return ::testing::AssertionFailure() << "the window didn't show the expected panel (" << path << "): " << mismatches;
    }

    ::testing::AssertionResult openAndWaitForPanel (const ExpectedPanel::Look& look, const std::string& name)
    {
        std::string error;

        if (! window->open (error))
            return ::testing::AssertionFailure() << error;

        return waitForLook (look, name);
    }

    X11Session session;
    std::unique_ptr<PluginUnderTest> plugin;
    std::unique_ptr<PluginWindow> window;
};

//==============================================================================
class PluginWindowOnEveryFormat : public PluginWindowTest {};

TEST_P (PluginWindowOnEveryFormat, OpensAt300By200ShowingThePanelOfANewInstance)
{
    // A new instance: "4 ppqn" lit, the other keys dim, both lamps dark, the knob at "1".
    ASSERT_TRUE (openAndWaitForPanel ({}, "new-instance"));

    const auto pluginWindow = window->findPluginWindow();
    ASSERT_NE (pluginWindow, 0u);
    EXPECT_TRUE (session.isViewable (pluginWindow));
    EXPECT_EQ (session.getGeometry (pluginWindow), juce::Rectangle<int> (0, 0, 300, 200));
    EXPECT_EQ (session.getGeometry (window->getHostWindow()).getWidth(), 300);
    EXPECT_EQ (session.getGeometry (window->getHostWindow()).getHeight(), 200);
}

TEST_P (PluginWindowOnEveryFormat, PlayingLampFollowsTheTransport)
{
    ASSERT_TRUE (openAndWaitForPanel ({}, "before-playing"));

    HostAudioThread audio (*plugin);
    audio.start();
    EXPECT_TRUE (waitForLook ({ 0, true, false }, "playing"));

    audio.looping = true;
    EXPECT_TRUE (waitForLook ({ 0, true, true }, "playing-a-loop"));

    audio.playing = false;
    EXPECT_TRUE (waitForLook ({ 0, false, false }, "stopped"));

    audio.stop();
    EXPECT_GT (audio.getBlocksProcessed(), 0);
}

TEST_P (PluginWindowOnEveryFormat, ClickOn32PpqnChangesTheRateOfTheClockThatFollows)
{
    ASSERT_TRUE (session.hasXTest()) << "the X server has no XTest extension";
    ASSERT_TRUE (openAndWaitForPanel ({}, "before-click"));

    SimulatedTransport transport;
    const auto before = measurePeriods (renderClock (*plugin, transport, 60000));
    ASSERT_GE (before.size(), 4u);

    for (const auto period : before)
        ASSERT_EQ (period, 11025);

    // The centre of the "32 ppqn" button; the plug-in's window sits at the frame's top left.
    session.click (window->getHostWindow(), { 230, 111 });

    ASSERT_TRUE (window->runEventsUntil ([&] { return readSettings (plugin->getProcessorChunk()).pulseRate == 8; }, paintTimeout))
        << "the click didn't reach the button";

    // The playing lamp stays lit from the blocks played before the click.
    EXPECT_TRUE (waitForLook ({ 1, true, false }, "after-click"));

    // The period under way when the setting changed ends early; every one after it is 1,379
    // samples (16 per quarter note of 22,050 samples, rounded up).
    auto after = measurePeriods (renderClock (*plugin, transport, 30000));
    ASSERT_GE (after.size(), 10u);
    after.erase (after.begin());

    for (const auto period : after)
        ASSERT_EQ (period, 1379);

    EXPECT_EQ (readSettings (plugin->getProcessorChunk()), (SavedSettings { 8, 7, "1.0" }));
}

TEST_P (PluginWindowOnEveryFormat, HostParameterChangeMovesTheKnobAtTheNextPaint)
{
    ASSERT_TRUE (openAndWaitForPanel ({}, "knob-at-1"));
    const auto before = window->takeScreenshot();

    constexpr int newIndex = 20;    // "14"
    const auto frameBefore = ExpectedPanel::knobFrameFor (7);
    const auto frameAfter = ExpectedPanel::knobFrameFor (newIndex);
    ASSERT_EQ (frameBefore, 35);
    ASSERT_EQ (frameAfter, 101);

    // A host's automation: the VST 3 path queues it for the next block too, as hosts do.
    plugin->automateMultiplier (ExpectedPlugin::valueForIndex (newIndex));
    TransportState stopped;
    stopped.playing = false;
    std::vector<float> clock (64), reset (64);
    plugin->process (stopped, clock.data(), reset.data(), 64);
    ASSERT_EQ (plugin->getMultiplierText(), "14");

    // The pointer mark is faint, so the knob is judged by the pixels where the two frames differ.
    const auto expectedBefore = ExpectedPanel::render ({ 0, false, false, frameBefore });
    const auto expectedAfter = ExpectedPanel::render ({ 0, false, false, frameAfter });
    const auto markPixels = ExpectedPanel::findDifferingPixels (expectedBefore, expectedAfter, ExpectedPanel::knob, 8);
    ASSERT_GT (markPixels.size(), 20u);
    ASSERT_LE (ExpectedPanel::meanDifferenceAt (before, expectedBefore, markPixels), tolerance);

    // The label's text, "1" before, is drawn by the framework's fonts, so it is judged by the
    // number of its pixels that change clearly.
    constexpr size_t changedTextPixels = 10;
    juce::Image screenshot;
    const auto moved = window->runEventsUntil ([&]
    {
        screenshot = window->takeScreenshot();
        return ExpectedPanel::meanDifferenceAt (screenshot, expectedAfter, markPixels) <= tolerance
            && ExpectedPanel::findDifferingPixels (screenshot, before, ExpectedPanel::label, 64).size() >= changedTextPixels;
    }, paintTimeout);

    const auto path = ExpectedPanel::saveScreenshot (screenshot, screenshotName ("knob-at-14"));
    EXPECT_TRUE (moved) << "knob or label unchanged (" << path << "): knob differs from frame " << frameAfter << " by "
                        << ExpectedPanel::meanDifferenceAt (screenshot, expectedAfter, markPixels) << ", "
                        << ExpectedPanel::findDifferingPixels (screenshot, before, ExpectedPanel::label, 64).size()
                        << " pixels of the label changed";

    EXPECT_TRUE (waitForLook ({ 0, false, false, frameAfter }, "knob-at-14-whole-panel"));
    EXPECT_EQ (readSettings (plugin->getProcessorChunk()), (SavedSettings { 1, newIndex, "1.0" }));
}

TEST_P (PluginWindowOnEveryFormat, OpeningAndClosingAHundredTimesChangesNothing)
{
    plugin->restoreSettings (24, 13);
    const auto settings = plugin->getProcessorChunk();
    ASSERT_EQ (readSettings (settings), (SavedSettings { 24, 13, "1.0" }));

    ReferenceClock reference;
    reference.setSettings (24, 13);
    SimulatedTransport transport;
    const std::vector<int> blocks { 512, 100, 1024 };
    Rendering rendering;

    const auto playSome = [&]
    {
        const auto part = render (*plugin, reference, transport, 3000, blocks);
        rendering.append (part.clock, part.reset, part.expectedClock, part.expectedReset);
    };

    // "96 ppqn" on, the playing lamp lit by the blocks played, the knob at "7".
    const ExpectedPanel::Look look { 2, true, false, ExpectedPanel::knobFrameFor (13) };

    const auto openAndClose = [&] (int round) -> ::testing::AssertionResult
    {
        std::string error;

        if (! window->open (error))
            return ::testing::AssertionFailure() << "round " << round << ": " << error;

        const auto shown = window->runEventsUntil ([&] { return describeMismatches (window->takeScreenshot(), look).empty(); }, paintTimeout);
        window->close();
        const auto gone = window->runEventsUntil ([&] { return window->findPluginWindow() == 0; }, paintTimeout);

        if (! shown || ! gone)
            return ::testing::AssertionFailure() << "round " << round << ": " << (shown ? "the window stayed" : "no panel shown");

        return ::testing::AssertionSuccess();
    };

    // The first round sets up what the framework keeps for the process (its display connection,
    // its image cache); from then on nothing may grow.
    playSome();
    ASSERT_TRUE (openAndClose (0));
    window->runEventsFor (100ms);
    const auto windowsBefore = session.countAllWindows();
    const auto descriptorsBefore = countOpenFileDescriptors();

    for (int round = 1; round <= 100; ++round)
    {
        ASSERT_TRUE (openAndClose (round));

        if (round % 10 == 0)
            playSome();
    }

    window->runEventsFor (100ms);
    EXPECT_EQ (session.countAllWindows(), windowsBefore);
    EXPECT_EQ (countOpenFileDescriptors(), descriptorsBefore);
    EXPECT_EQ (plugin->getProcessorChunk(), settings);
    EXPECT_EQ (findFirstMismatch (rendering), -1) << describeMismatch (rendering);
}

INSTANTIATE_TEST_SUITE_P (BothFormats, PluginWindowOnEveryFormat,
                          testing::Values (HostPath::vst2OwnHost, HostPath::vst3Raw), hostPathName);

//==============================================================================
class Vst3Window : public PluginWindowTest {};

TEST_P (Vst3Window, ViewIs300By200AndCorrectsEveryOtherSize)
{
    using namespace Steinberg;

    ASSERT_TRUE (openAndWaitForPanel ({}, "view"));
    auto& vst3 = dynamic_cast<Vst3PluginWindow&> (*window);
    auto* view = vst3.getView();

    ViewRect size {};
    ASSERT_EQ (view->getSize (&size), kResultTrue);
    EXPECT_EQ (size.getWidth(), 300);
    EXPECT_EQ (size.getHeight(), 200);
    EXPECT_EQ (view->canResize(), kResultFalse);

    for (const auto proposed : { ViewRect { 0, 0, 500, 400 }, ViewRect { 0, 0, 100, 50 }, ViewRect { 10, 20, 310, 220 } })
    {
        auto corrected = proposed;
        ASSERT_EQ (view->checkSizeConstraint (&corrected), kResultTrue);
        EXPECT_EQ (corrected.getWidth(), 300) << proposed.getWidth() << " by " << proposed.getHeight();
        EXPECT_EQ (corrected.getHeight(), 200) << proposed.getWidth() << " by " << proposed.getHeight();
    }

    // A host that imposes another size all the same: the panel stays at the top left corner.
    session.resizeWindow (window->getHostWindow(), 500, 400);
    ViewRect imposed { 0, 0, 500, 400 };
    view->onSize (&imposed);
    EXPECT_TRUE (waitForLook ({}, "view-in-a-larger-frame"));
}

INSTANTIATE_TEST_SUITE_P (Vst3, Vst3Window, testing::Values (HostPath::vst3Raw), hostPathName);

//==============================================================================
class Vst2Window : public PluginWindowTest {};

TEST_P (Vst2Window, EditorRectangleIs300By200)
{
    ASSERT_TRUE (openAndWaitForPanel ({}, "editor"));
    const auto rect = dynamic_cast<Vst2PluginWindow&> (*window).getEditorRect();

    EXPECT_EQ (rect.left, 0);
    EXPECT_EQ (rect.top, 0);
    EXPECT_EQ (rect.right, 300);
    EXPECT_EQ (rect.bottom, 200);
}

INSTANTIATE_TEST_SUITE_P (Vst2, Vst2Window, testing::Values (HostPath::vst2OwnHost), hostPathName);
