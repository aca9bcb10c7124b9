/*
 * Tests the lamp component: which embedded picture each look shows, how a timeout returns the lamp
 * to the off picture through its timer, and which repaint requests each state change sends to the
 * parent. Pixel checks compare a snapshot of the lamp with the look's picture as rendered by the
 * support code. LampRig places lamps in a visible parent whose repaint requests are logged, so
 * expiry and setState can be judged by the areas they ask to redraw.
 */
#include "EditorTestSupport.h"
#include "Led.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <vector>

using namespace EditorTestSupport;

namespace
{
    const juce::Rectangle<int> lampBox { 0, 0, 20, 20 };

    juce::Image expectedLamp (int pictureLook)
    {
        // Renders the picture into a 20 by 20 canvas at lampBox; a 20 by 20 lamp's snapshot must
        // equal this image.
        return renderPictureWithin (getLampPicture (pictureLook), 20, 20, lampBox);
    }

    juce::Image snapshotOf (Led& led)
    {
        return led.createComponentSnapshot (led.getLocalBounds());
    }

    /** A visible parent that records the repaint requests its lamps send up to it. */
    struct LampRig
    {
        LampRig()
        {
            parent.setBounds (0, 0, 100, 40);
            parent.setVisible (true);
            log = recordRepaints (parent);
        }

        Led& addLamp (juce::Point<int> position)
        {
            // Each lamp is a separate heap object, so the returned reference stays valid when the
            // vector grows.
            auto& led = *lamps.emplace_back (std::make_unique<Led>());
            led.setTopLeftPosition (position);
            parent.addAndMakeVisible (led);
            // Drops the repaints caused by adding the lamp, so tests count only what follows.
            log->clear();
            return led;
        }

        juce::Component parent;
        std::shared_ptr<RepaintLog> log;
        // Declared after parent, so the lamps are destroyed before it.
        std::vector<std::unique_ptr<Led>> lamps;
    };

    bool waitForTimerToStop (Led& led)
    {
        // Runs the message loop for up to 5 seconds; false means the timer was still running at
        // the end.
        return runMessageLoopUntil ([&led] { return ! led.isTimerRunning(); }, 5000);
    }
}

//==============================================================================
TEST (LedPictures, TheFiveEmbeddedPicturesAreDistinctAndVisible)
{
    for (int look = 0; look <= 4; ++look)
    {
        const auto picture = getLampPicture (look);
        ASSERT_TRUE (picture.isValid()) << "look " << look;
        EXPECT_EQ (picture.getBounds(), lampBox) << "look " << look;
        EXPECT_FALSE (isFullyTransparent (expectedLamp (look), lampBox)) << "look " << look;

        // Each look is compared with every earlier one, so every pair of the five looks must
        // differ.
        for (int other = 0; other < look; ++other)
            EXPECT_GT (countDifferentPixels (expectedLamp (look), expectedLamp (other)), 0)
                << "looks " << other << " and " << look << " draw the same picture";
    }
}

TEST (LedConstruction, ANewLampIsOffTwentyByTwentyWithItsTimerStopped)
{
    Led led;

    EXPECT_EQ (led.getBounds(), lampBox);
    EXPECT_FALSE (led.isTimerRunning());

    const auto snapshot = snapshotOf (led);
    EXPECT_EQ (countDifferentPixels (snapshot, expectedLamp (0)), 0) << describeFirstDifference (snapshot, expectedLamp (0));
}

//==============================================================================
struct LookCase
{
    int look;
    int pictureLook;
};

// Readable, stable test names.
void PrintTo (const LookCase& c, std::ostream* os)
{
    *os << "look " << c.look;
}

class LedLookTest : public ::testing::TestWithParam<LookCase> {};

TEST_P (LedLookTest, ShowsTheLooksPictureDrawnAtItsOwnSize)
{
    const auto param = GetParam();

    Led led;
    led.setState (4, 0); // starts from another picture, so that the off looks must change it back
    led.setState (param.look, 0);

    const auto snapshot = snapshotOf (led);
    const auto expected = expectedLamp (param.pictureLook);
    EXPECT_EQ (countDifferentPixels (snapshot, expected), 0) << describeFirstDifference (snapshot, expected);
}

// Looks 5, 7 and -1 lie outside 0 to 4 and must show the off picture, look 0.
INSTANTIATE_TEST_SUITE_P (AllLooks, LedLookTest,
                          ::testing::Values (LookCase { 0, 0 }, LookCase { 1, 1 }, LookCase { 2, 2 },
                                             LookCase { 3, 3 }, LookCase { 4, 4 }, LookCase { 5, 0 },
                                             LookCase { 7, 0 }, LookCase { -1, 0 }));

//==============================================================================
struct TimerCase
{
    int look;
    int timeoutMs;
    // pictureLook is the picture shown right after setState, and expectedIntervalMs is checked
    // only when timerStarts is true.
    int pictureLook;
    bool timerStarts;
    int expectedIntervalMs;
};

void PrintTo (const TimerCase& c, std::ostream* os)
{
    *os << "look " << c.look << ", timeout " << c.timeoutMs;
}

class LedTimerStartTest : public ::testing::TestWithParam<TimerCase> {};

TEST_P (LedTimerStartTest, StartsTheTimerOnlyForANonZeroLookAndTimeout)
{
    const auto param = GetParam();

    Led led;
    led.setState (param.look, param.timeoutMs);

    // Look 0 never starts the timer, even with a timeout, whereas the out-of-range looks 7 and -1
    // do start it while drawing the off picture.
    EXPECT_EQ (led.isTimerRunning(), param.timerStarts);

    if (param.timerStarts)
    {
        EXPECT_EQ (led.getTimerInterval(), param.expectedIntervalMs);
    }

    const auto snapshot = snapshotOf (led);
    EXPECT_EQ (countDifferentPixels (snapshot, expectedLamp (param.pictureLook)), 0);
}

// A negative timeout counts as non-zero; the framework's timer runs it at its shortest period.
INSTANTIATE_TEST_SUITE_P (Timeouts, LedTimerStartTest,
                          ::testing::Values (TimerCase { 3, 500, 3, true, 500 },
                                             TimerCase { 2, 0, 2, false, 0 },
                                             TimerCase { 0, 500, 0, false, 0 },
                                             TimerCase { 7, 100, 0, true, 100 },
                                             TimerCase { -1, 100, 0, true, 100 },
                                             TimerCase { 4, -5, 4, true, 1 }));

//==============================================================================
class LedExpiryTest : public ::testing::TestWithParam<TimerCase> {};

TEST_P (LedExpiryTest, GoesOffOnceTheTimeoutHasPassedRepaintsAndStopsItsTimer)
{
    const auto param = GetParam();

    LampRig rig;
    auto& led = rig.addLamp ({ 10, 5 });

    led.setState (param.look, param.timeoutMs);
    ASSERT_TRUE (led.isTimerRunning());
    rig.log->clear();

    // Only with a timeout well above the time a dispatch takes can the lamp be expected to be
    // still lit; of the cases here, only the 500 ms one is checked.
    if (param.timeoutMs > 150)
    {
        dispatchPendingMessages();
        EXPECT_EQ (countDifferentPixels (snapshotOf (led), expectedLamp (param.pictureLook)), 0) << "went off at once";
    }

    const auto start = juce::Time::getMillisecondCounterHiRes();
    ASSERT_TRUE (waitForTimerToStop (led));
    const auto elapsed = juce::Time::getMillisecondCounterHiRes() - start;

    // Not much early: the lamp stays lit for about its timeout. The framework's timer thread
    // counts a new timer down from its own last wake-up, which may lie 100 ms or more back.
    if (param.timeoutMs > 250)
    {
        // For 500 ms, this requires at least 250 ms.
        EXPECT_GE (elapsed, param.timeoutMs - 250);
    }

    const auto snapshot = snapshotOf (led);
    EXPECT_EQ (countDifferentPixels (snapshot, expectedLamp (0)), 0) << describeFirstDifference (snapshot, expectedLamp (0));

    // Expiry sends exactly one repaint request, covering the lamp's bounds in the parent, here
    // (10, 5) and 20 by 20.
    ASSERT_EQ (rig.log->areas.size(), 1u);
    EXPECT_EQ (rig.log->areas.front(), led.getBounds());

    // Once only: the callback stopped the timer, so nothing follows.
    runMessageLoopFor (3 * juce::jmax (1, param.timeoutMs) / 2);
    // The loop above ran for one and a half timeouts, with at least 1 ms as the base: 750 ms for
    // 500, and 1 ms for -5, because jmax lifts it to 1 and integer division makes 3 / 2 equal 1.
    EXPECT_FALSE (led.isTimerRunning());
    EXPECT_EQ (rig.log->areas.size(), 1u);
}

// The same cases as in the start test, limited to those where the timer starts; in each, the lamp
// must end on picture 0.
INSTANTIATE_TEST_SUITE_P (Timeouts, LedExpiryTest,
                          ::testing::Values (TimerCase { 3, 500, 3, true, 500 },
                                             TimerCase { 7, 100, 0, true, 100 },
                                             TimerCase { -1, 100, 0, true, 100 },
                                             TimerCase { 4, -5, 4, true, 1 }));

TEST (LedExpiry, ANewLookWithoutTimeoutCancelsThePendingReturnToOff)
{
    LampRig rig;
    auto& led = rig.addLamp ({ 0, 0 });

    led.setState (3, 500);
    // A second call with timeout 0 stops the timer that the first call started.
    led.setState (2, 0);
    EXPECT_FALSE (led.isTimerRunning());
    rig.log->clear();

    // 700 ms outlasts the cancelled 500 ms timeout.
    runMessageLoopFor (700);

    EXPECT_TRUE (rig.log->areas.empty());
    const auto snapshot = snapshotOf (led);
    EXPECT_EQ (countDifferentPixels (snapshot, expectedLamp (2)), 0) << describeFirstDifference (snapshot, expectedLamp (2));
}

TEST (LedExpiry, DeletingALampWhoseTimerRunsLeavesNoCallbackBehind)
{
    LampRig rig;
    auto& doomed = rig.addLamp ({ 0, 0 });
    auto& survivor = rig.addLamp ({ 40, 0 });

    doomed.setState (3, 50);
    survivor.setState (3, 150);
    // Deletes the first lamp while its 50 ms timer runs; the reference doomed is not used after
    // this.
    rig.lamps.front().reset();
    rig.log->clear();

    // The survivor's later expiry shows that the timers ran past the deleted lamp's deadline.
    ASSERT_TRUE (waitForTimerToStop (survivor));

    // Only the survivor's expiry may reach the log.
    ASSERT_EQ (rig.log->areas.size(), 1u);
    EXPECT_EQ (rig.log->areas.front(), survivor.getBounds());
}

//==============================================================================
TEST (LedRepaint, EverySetStateAsksForARepaintOfTheWholeLampAlsoWithoutChange)
{
    LampRig rig;
    auto& led = rig.addLamp ({ 5, 7 });
    // The lamp's box in parent coordinates, which is where the repaint log records its areas.
    const juce::Rectangle<int> lampInParent { 5, 7, 20, 20 };

    // Repeats and a return to the off look are included, yet each of the five calls must still log
    // one request.
    const int looks[] = { 2, 2, 0, 0, 3 };

    for (const auto look : looks)
        led.setState (look, 0);

    ASSERT_EQ (rig.log->areas.size(), std::size (looks));

    for (const auto& area : rig.log->areas)
        EXPECT_EQ (area, lampInParent);
}

TEST (LedPainting, LargerBoundsStillDrawOnlyTheTwentyByTwentyBoxAtTheTopLeft)
{
    for (const auto look : { 0, 4 })
    {
        Led led;
        // Twice as wide and half again as tall as the lamp box.
        led.setBounds (0, 0, 40, 30);
        led.setState (look, 0);

        const auto snapshot = snapshotOf (led);
        const auto expected = renderPictureWithin (getLampPicture (look), 40, 30, lampBox);

        EXPECT_EQ (countDifferentPixels (snapshot, expected), 0) << "look " << look << ": " << describeFirstDifference (snapshot, expected);
        // The right strip and the bottom band together cover everything outside the top left 20 by
        // 20.
        EXPECT_TRUE (isFullyTransparent (snapshot, { 20, 0, 20, 30 })) << "look " << look;
        EXPECT_TRUE (isFullyTransparent (snapshot, { 0, 20, 40, 10 })) << "look " << look;
    }
}
