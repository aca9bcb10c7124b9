/*
 * Tests the main panel against a real processor: its seven children and their layout, how the
 * three radio buttons set and store pulseRateSetting, how the knob and label follow
 * multiplierIndex in both directions, and how each paint sets and repaints the two lamps from the
 * host flags. The TikkoGUITest fixture owns the processor, a ParameterLog attached to it that
 * records what the host is told, and the panel, which buildPanel or buildSettledPanel builds on
 * demand. ClickSpy routes button clicks through itself to see the setting each click leaves
 * behind. restorePulseRateSetting changes the setting through the processor's saved state rather
 * than by assignment.
 */
#include "EditorTestSupport.h"
#include "TikkoAudioProcessor.h"
#include "TikkoGUI.h"
#include "TikkoImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using namespace EditorTestSupport;

namespace
{
    // The number of multiplier entries; the knob's range is 0 to 25/26 in steps of 1/26.
    constexpr int numEntries = 26;

    double knobPosition (int entry)
    {
        // The knob value for an entry; entry 13, for example, is 0.5.
        return entry * (1.0 / numEntries);
    }

    float parameterValueOf (int entry)
    {
        // The value the host is told for an entry, computed in single precision; the moving-knob
        // test checks that the double knob value cast to float equals it.
        return static_cast<float> (entry) / static_cast<float> (numEntries);
    }

    /** The panel's children, in the order the panel adds them (back to front). */
    struct PanelChildren
    {
        juce::ImageButton* buttons[3];
        Led* playingLed;
        Led* loopingLed;
        GraphicKnob* knob;
        juce::Label* label;
    };

    /** Throws when a child is missing or of another type, which fails the test that asked. */
    PanelChildren childrenOf (TikkoGUI& panel)
    {
        // Indices 0 to 2 are the buttons, 3 and 4 the playing and looping lamps, 5 the knob and 6
        // the label; a failed cast leaves nullptr.
        const PanelChildren children { { dynamic_cast<juce::ImageButton*> (panel.getChildComponent (0)),
                                         dynamic_cast<juce::ImageButton*> (panel.getChildComponent (1)),
                                         dynamic_cast<juce::ImageButton*> (panel.getChildComponent (2)) },
                                       dynamic_cast<Led*> (panel.getChildComponent (3)),
                                       dynamic_cast<Led*> (panel.getChildComponent (4)),
                                       dynamic_cast<GraphicKnob*> (panel.getChildComponent (5)),
                                       dynamic_cast<juce::Label*> (panel.getChildComponent (6)) };

        const juce::Component* all[] = { children.buttons[0], children.buttons[1], children.buttons[2],
                                         children.playingLed, children.loopingLed, children.knob, children.label };

        // The exception escapes into the test body, where the test framework reports it as a
        // failure.
        for (size_t i = 0; i < std::size (all); ++i)
            if (all[i] == nullptr)
                throw std::runtime_error ("the panel's child " + std::to_string (i) + " is missing or of another type");

        return children;
    }

    /** What the host hears of the processor's parameter. */
    class ParameterLog final : public juce::AudioProcessorListener
    {
    public:
        void audioProcessorParameterChanged (juce::AudioProcessor*, int parameterIndex, float newValue) override
        {
            // Keeps only the index and the value, in the order they arrive; audioProcessorChanged
            // below ignores its calls.
            changes.emplace_back (parameterIndex, newValue);
        }

        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

        std::vector<std::pair<int, float>> changes;
    };

    /** Stands between the buttons and the panel: passes each click on to the panel's
        buttonClicked and notes the button and the setting that the call left in the processor.
        The framework calls a button's listeners last-added first, so a listener of its own could
        only see the setting from before the panel's call.
    */
    class ClickSpy final : public juce::Button::Listener
    {
    public:
        // Takes the panel's place as the listener on each button. The panel and the buttons must
        // outlive the spy, whose destructor puts the panel back.
        ClickSpy (const PanelChildren& childrenToWatch, TikkoGUI& panelToForwardTo, TikkoAudioProcessor& processorToWatch)
            : children (childrenToWatch), panel (panelToForwardTo), processor (processorToWatch)
        {
            for (auto* button : children.buttons)
            {
                button->removeListener (&panel);
                button->addListener (this);
            }
        }

        ~ClickSpy() override
        {
            for (auto* button : children.buttons)
            {
                button->removeListener (this);
                button->addListener (&panel);
            }
        }

        void buttonClicked (juce::Button* button) override
        {
            // Forwarding first means the setting read next is the one this very call left behind.
            panel.buttonClicked (button);

            // Only the three panel buttons are recorded, by their index.
            for (int i = 0; i < 3; ++i)
                if (button == children.buttons[i])
                    clicks.emplace_back (i, processor.pulseRateSetting.load());
        }

        // Each entry pairs a button index with the pulseRateSetting after its click.
        std::vector<std::pair<int, juce::uint32>> clicks;

    private:
        PanelChildren children;
        TikkoGUI& panel;
        TikkoAudioProcessor& processor;
    };

    class SliderLog final : public juce::Slider::Listener
    {
    public:
        // Counts every value change of the knob, whatever its cause.
        void sliderValueChanged (juce::Slider*) override    { ++calls; }

        int calls = 0;
    };

    void restorePulseRateSetting (TikkoAudioProcessor& processor, juce::uint32 setting)
    {
        // A second processor carries the wanted setting and the target's current multiplier, so
        // the restored state keeps the target's multiplier.
        TikkoAudioProcessor source;
        source.pulseRateSetting = setting;
        source.multiplierIndex = processor.multiplierIndex.load();

        juce::MemoryBlock state;
        source.getStateInformation (state);
        // Loads the state through setStateInformation, the call a host uses to restore a saved
        // state.
        processor.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    }
}

//==============================================================================
class TikkoGUITest : public ::testing::Test
{
protected:
    TikkoGUITest()              { processor.addListener (&parameterLog); }
    ~TikkoGUITest() override
    {
        // The panel goes first, while the log is still attached. The log is then detached by hand
        // because, as a member, it is destroyed before the processor that holds a pointer to it.
        panel.reset();
        processor.removeListener (&parameterLog);
    }

    PanelChildren buildPanel()
    {
        panel = std::make_unique<TikkoGUI> (processor);
        return childrenOf (*panel);
    }

    /** Builds the panel and lets its notification after construction arrive. */
    PanelChildren buildSettledPanel()
    {
        auto children = buildPanel();
        dispatchPendingMessages();
        // Drops the construction notification, so tests see only the changes they cause.
        parameterLog.changes.clear();
        return children;
    }

    juce::Image paintPanel()
    {
        return panel->createComponentSnapshot (panel->getLocalBounds());
    }

    TikkoAudioProcessor processor;
    ParameterLog parameterLog;
    std::unique_ptr<TikkoGUI> panel;
};

//==============================================================================
TEST_F (TikkoGUITest, ChildrenHaveTheLayoutsBoundsInBackToFrontOrder)
{
    // Built directly rather than through buildPanel, so a wrong child type fails with its index
    // instead of an exception.
    panel = std::make_unique<TikkoGUI> (processor);

    EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (0, 0, 300, 200));
    ASSERT_EQ (panel->getNumChildComponents(), 7);

    struct Expected { const char* name; juce::Rectangle<int> bounds; };
    // The buttons carry their ppqn names and the lamps are unnamed; the third button lies one
    // pixel left of the other two.
    const Expected expected[] = { { "4 ppqn",       { 213, 64, 34, 34 } },
                                  { "32 ppqn",      { 213, 94, 34, 34 } },
                                  { "96 ppqn",      { 212, 124, 34, 34 } },
                                  { "",             { 18, 94, 20, 20 } },
                                  { "",             { 18, 121, 20, 20 } },
                                  { "Graphic knob", { 110, 73, 80, 80 } },
                                  { "new label",    { 110, 150, 80, 24 } } };

    const juce::Component* inOrder[] = { dynamic_cast<juce::ImageButton*> (panel->getChildComponent (0)),
                                         dynamic_cast<juce::ImageButton*> (panel->getChildComponent (1)),
                                         dynamic_cast<juce::ImageButton*> (panel->getChildComponent (2)),
                                         dynamic_cast<Led*> (panel->getChildComponent (3)),
                                         dynamic_cast<Led*> (panel->getChildComponent (4)),
                                         dynamic_cast<GraphicKnob*> (panel->getChildComponent (5)),
                                         dynamic_cast<juce::Label*> (panel->getChildComponent (6)) };

    for (int i = 0; i < 7; ++i)
    {
        ASSERT_NE (inOrder[i], nullptr) << "child " << i << " has the wrong type";
        EXPECT_EQ (inOrder[i]->getName(), juce::String (expected[i].name)) << "child " << i;
        EXPECT_EQ (inOrder[i]->getBounds(), expected[i].bounds) << "child " << i;
        EXPECT_TRUE (inOrder[i]->isVisible()) << "child " << i;
    }
}

TEST_F (TikkoGUITest, ChildrenAreSetUpWithTheEmbeddedPicturesAndTheMultiplierRange)
{
    const auto children = buildPanel();

    const auto dim = getEmbeddedPicture (TikkoImages::button_dim_png, TikkoImages::button_dim_pngSize);
    const auto bright = getEmbeddedPicture (TikkoImages::button_bright_png, TikkoImages::button_bright_pngSize);

    for (auto* button : children.buttons)
    {
        EXPECT_EQ (button->getRadioGroupId(), 1) << button->getName();
        EXPECT_TRUE (button->getClickingTogglesState()) << button->getName();
        // Both the normal and the over image are the dim picture, so only the down state looks
        // different.
        EXPECT_TRUE (button->getNormalImage() == dim) << button->getName();
        EXPECT_TRUE (button->getOverImage() == dim) << button->getName();
        EXPECT_TRUE (button->getDownImage() == bright) << button->getName();
    }

    EXPECT_DOUBLE_EQ (children.knob->getMinimum(), 0.0);
    // The knob's range: 26 positions from 0 to 25/26.
    EXPECT_DOUBLE_EQ (children.knob->getMaximum(), 25.0 / 26.0);
    EXPECT_DOUBLE_EQ (children.knob->getInterval(), 1.0 / 26.0);
    ASSERT_NE (children.knob->hoverImage, nullptr);
    EXPECT_TRUE (*children.knob->hoverImage == getEmbeddedPicture (TikkoImages::knob_hover_png, TikkoImages::knob_hover_pngSize));

    EXPECT_FLOAT_EQ (children.label->getFont().getHeight(), 11.2f);
    EXPECT_EQ (children.label->getJustificationType(), juce::Justification (juce::Justification::centred));
    EXPECT_FALSE (children.label->isEditable());
    EXPECT_EQ (children.label->findColour (juce::Label::textColourId), juce::Colour (0x8dffffff));
}

//==============================================================================
struct SettingCase
{
    // buttonOn is the index of the button that must be on, and settingAfter is the setting the
    // panel stores.
    juce::uint32 setting;
    int buttonOn;
    juce::uint32 settingAfter;
};

void PrintTo (const SettingCase& c, std::ostream* os)
{
    *os << "setting " << c.setting;
}

class TikkoGUISettingTest : public TikkoGUITest,
                           public ::testing::WithParamInterface<SettingCase> {};

TEST_P (TikkoGUISettingTest, SwitchesOnTheMatchingButtonAndStoresItsSetting)
{
    const auto param = GetParam();
    // Set before the panel is built, since the panel reads it during construction.
    processor.pulseRateSetting = param.setting;

    const auto children = buildPanel();

    for (int i = 0; i < 3; ++i)
    {
        // Exactly one button is on and shows its down state; the others are normal.
        const auto isOn = i == param.buttonOn;
        EXPECT_EQ (children.buttons[i]->getToggleState(), isOn) << children.buttons[i]->getName();
        EXPECT_EQ (children.buttons[i]->getState(), isOn ? juce::Button::buttonDown : juce::Button::buttonNormal)
            << children.buttons[i]->getName();
    }

    EXPECT_EQ (processor.pulseRateSetting.load(), param.settingAfter);
}

// Settings 1, 8 and 24 belong to buttons 0, 1 and 2; any other setting, such as 0, 2 or 96,
// switches on button 0 and becomes 1.
INSTANTIATE_TEST_SUITE_P (Settings, TikkoGUISettingTest,
                          ::testing::Values (SettingCase { 1, 0, 1 }, SettingCase { 8, 1, 8 }, SettingCase { 24, 2, 24 },
                                             SettingCase { 0, 0, 1 }, SettingCase { 2, 0, 1 }, SettingCase { 96, 0, 1 }));

//==============================================================================
struct ClickCase
{
    juce::uint32 initialSetting;
    juce::uint32 restoredSetting; // 0: no state restored after the panel was built
    int clicked;
    // Each click that ClickSpy sees, as a button index and the setting after that click.
    std::vector<std::pair<int, juce::uint32>> expectedClicks;
    juce::uint32 finalSetting;
};

void PrintTo (const ClickCase& c, std::ostream* os)
{
    const char* names[] = { "4 ppqn", "32 ppqn", "96 ppqn" };
    *os << "setting " << c.initialSetting;

    if (c.restoredSetting != 0)
        *os << ", restored " << c.restoredSetting;

    *os << ", click " << names[c.clicked];
}

class TikkoGUIClickTest : public TikkoGUITest,
                         public ::testing::WithParamInterface<ClickCase> {};

TEST_P (TikkoGUIClickTest, AClickReportsTheButtonThatGoesOffFirstAndStoresEachValue)
{
    const auto& param = GetParam();
    processor.pulseRateSetting = param.initialSetting;

    // Settled first, so the click is the only event the test dispatches.
    const auto children = buildSettledPanel();

    if (param.restoredSetting != 0)
    {
        // Changes the setting without the panel's involvement; the buttons keep showing the old
        // one.
        restorePulseRateSetting (processor, param.restoredSetting);
        ASSERT_EQ (processor.pulseRateSetting.load(), param.restoredSetting);
    }

    ClickSpy spy (children, *panel, processor);

    // In the radio group, the button that goes off reports its click before the clicked one: from
    // setting 1, clicking button 1 reports button 0 with 1 and then button 1 with 8.
    children.buttons[param.clicked]->triggerClick();
    dispatchPendingMessages();

    EXPECT_EQ (spy.clicks, param.expectedClicks);
    EXPECT_EQ (processor.pulseRateSetting.load(), param.finalSetting);

    for (int i = 0; i < 3; ++i)
    {
        const auto isOn = i == param.clicked;
        EXPECT_EQ (children.buttons[i]->getToggleState(), isOn) << children.buttons[i]->getName();
        EXPECT_EQ (children.buttons[i]->getState(), isOn ? juce::Button::buttonDown : juce::Button::buttonNormal)
            << children.buttons[i]->getName();
    }
}

// Every click stores its own button's value, including the click of the button going off. After a
// restored 24, clicking button 1 first sets 1 through button 0 and then 8. Clicking the button
// that is already on reports that button alone and puts back 1.
INSTANTIATE_TEST_SUITE_P (Clicks, TikkoGUIClickTest,
                          ::testing::Values (ClickCase { 1, 0, 1, { { 0, 1 }, { 1, 8 } }, 8 },
                                             ClickCase { 24, 0, 0, { { 2, 24 }, { 0, 1 } }, 1 },
                                             ClickCase { 8, 0, 2, { { 1, 8 }, { 2, 24 } }, 24 },
                                             ClickCase { 1, 0, 0, { { 0, 1 } }, 1 },
                                             ClickCase { 1, 24, 1, { { 0, 1 }, { 1, 8 } }, 8 },
                                             ClickCase { 1, 24, 0, { { 0, 1 } }, 1 }));

TEST_F (TikkoGUITest, ARestoredStateLeavesTheButtonsAlone)
{
    const auto children = buildSettledPanel();
    // With the processor's starting setting, the panel switches on button 0.
    ASSERT_TRUE (children.buttons[0]->getToggleState());

    restorePulseRateSetting (processor, 24);
    // A paint and a dispatch give the panel its chances to react to the restored state; neither
    // may switch the buttons.
    paintPanel();
    dispatchPendingMessages();

    EXPECT_EQ (processor.pulseRateSetting.load(), 24u);
    EXPECT_TRUE (children.buttons[0]->getToggleState());
    EXPECT_FALSE (children.buttons[1]->getToggleState());
    EXPECT_FALSE (children.buttons[2]->getToggleState());

    // The buttons still work as the panel wired them.
    children.buttons[1]->triggerClick();
    dispatchPendingMessages();

    // Button 1 stores 8 even though 24 was restored.
    EXPECT_EQ (processor.pulseRateSetting.load(), 8u);
    EXPECT_TRUE (children.buttons[1]->getToggleState());
    EXPECT_EQ (children.buttons[1]->getState(), juce::Button::buttonDown);
}

//==============================================================================
struct StartCase
{
    juce::uint32 index;
    // Whether the host must hear of the starting index.
    bool notifies;
};

void PrintTo (const StartCase& c, std::ostream* os)
{
    *os << "index " << c.index;
}

class TikkoGUIStartTest : public TikkoGUITest,
                         public ::testing::WithParamInterface<StartCase> {};

TEST_P (TikkoGUIStartTest, TellsTheHostTheCurrentMultiplierOnceAfterConstructionUnlessItIsTheFirst)
{
    const auto param = GetParam();
    processor.multiplierIndex = param.index;

    const auto children = buildPanel();

    // The knob and the label reflect the index at once, during construction.
    EXPECT_DOUBLE_EQ (children.knob->getValue(), knobPosition (static_cast<int> (param.index)));
    EXPECT_EQ (children.label->getText(), juce::String (processor.multipliers[param.index].text));
    EXPECT_TRUE (parameterLog.changes.empty()) << "the notification must come asynchronously";

    dispatchPendingMessages();

    // Index 0 sends nothing; any other index sends parameter 0 with index / 26, which for 7 is
    // 7/26 as a float.
    const auto expected = param.notifies ? std::vector<std::pair<int, float>> { { 0, parameterValueOf (static_cast<int> (param.index)) } }
                                         : std::vector<std::pair<int, float>> {};
    EXPECT_EQ (parameterLog.changes, expected);
    // The notification leaves the index unchanged.
    EXPECT_EQ (processor.multiplierIndex.load(), param.index);
    EXPECT_EQ (children.label->getText(), juce::String (processor.multipliers[param.index].text));
}

INSTANTIATE_TEST_SUITE_P (Indices, TikkoGUIStartTest,
                          ::testing::Values (StartCase { 7, true }, StartCase { 0, false }, StartCase { 25, true }));

//==============================================================================
TEST_F (TikkoGUITest, MovingTheKnobSelectsItsEntryAndTellsTheHostTheSinglePrecisionValue)
{
    const auto children = buildSettledPanel();

    for (int entry = 0; entry < numEntries; ++entry)
    {
        // The index before the move; when it already equals the entry, the host must hear nothing.
        const auto previous = processor.multiplierIndex.load();
        parameterLog.changes.clear();

        // A drag moves the slider with a synchronous notification.
        children.knob->setValue (knobPosition (entry), juce::sendNotificationSync);

        if (static_cast<int> (previous) == entry)
        {
            EXPECT_TRUE (parameterLog.changes.empty()) << "entry " << entry;
            continue;
        }

        // The host must receive exactly the knob value cast to float, and that must equal entry /
        // 26 computed in float.
        const auto told = static_cast<float> (children.knob->getValue());
        ASSERT_EQ (parameterLog.changes.size(), 1u) << "entry " << entry;
        EXPECT_EQ (parameterLog.changes.front().first, 0) << "entry " << entry;
        EXPECT_EQ (parameterLog.changes.front().second, told) << "entry " << entry;
        EXPECT_EQ (told, parameterValueOf (entry)) << "entry " << entry;
        EXPECT_EQ (processor.multiplierIndex.load(), static_cast<juce::uint32> (entry));
        // getParameter reads back the same value that was sent.
        EXPECT_EQ (processor.getParameter (0), told) << "entry " << entry;
        EXPECT_EQ (children.label->getText(), juce::String (processor.multipliers[static_cast<size_t> (entry)].text));
    }
}

TEST_F (TikkoGUITest, APaintFollowsAMultiplierChangedByTheHostWithoutTellingItBack)
{
    const auto children = buildSettledPanel();

    SliderLog sliderLog;
    children.knob->addListener (&sliderLog);

    for (const auto entry : { 0, 13, 25, 1, 7, 20 })
    {
        // Acts like a host setting parameter 0. multiplierIndex changes at once, and the panel
        // catches up during the paint and dispatch below.
        processor.setParameter (0, parameterValueOf (entry));
        ASSERT_EQ (processor.multiplierIndex.load(), static_cast<juce::uint32> (entry));

        paintPanel();
        dispatchPendingMessages();

        // The knob lands exactly on the entry's position.
        EXPECT_DOUBLE_EQ (children.knob->getValue(), knobPosition (entry)) << "entry " << entry;
        EXPECT_EQ (children.label->getText(), juce::String (processor.multipliers[static_cast<size_t> (entry)].text));
    }

    // The knob moved without any slider notification, so nothing was sent back to the host.
    EXPECT_EQ (sliderLog.calls, 0);
    EXPECT_TRUE (parameterLog.changes.empty());
    EXPECT_EQ (processor.multiplierIndex.load(), 20u);

    children.knob->removeListener (&sliderLog);
}

//==============================================================================
TEST_F (TikkoGUITest, EachPaintSetsTheLampsFromTheProcessorsFlags)
{
    buildSettledPanel();

    const juce::Rectangle<int> playingArea { 18, 94, 20, 20 };
    const juce::Rectangle<int> loopingArea { 18, 121, 20, 20 };

    const auto background = getEmbeddedPicture (TikkoImages::background_png, TikkoImages::background_pngSize);

    // Builds what the panel should show in an area: the background drawn centred over white, with
    // the look's lamp picture placed at the area, then cut to the area.
    const auto expectedArea = [&background] (juce::Rectangle<int> area, int look)
    {
        juce::Image expected (juce::Image::ARGB, 300, 200, true);
        juce::Graphics g (expected);
        g.fillAll (juce::Colours::white);
        g.drawImageWithin (background, 0, 0, 300, 200, juce::RectanglePlacement::centred, false);
        g.drawImageWithin (getLampPicture (look), area.getX(), area.getY(), 20, 20, juce::RectanglePlacement::centred, false);
        return expected.getClippedImage (area);
    };

    // Makes sure the off and on pictures differ within each area, so the checks below can tell
    // them apart.
    ASSERT_GT (countDifferentPixels (expectedArea (playingArea, 0), expectedArea (playingArea, 2)), 0);
    ASSERT_GT (countDifferentPixels (expectedArea (loopingArea, 0), expectedArea (loopingArea, 3)), 0);

    // Covers all four flag combinations and ends with both flags off again, so each lamp must go
    // out as well as light up.
    const std::pair<bool, bool> flagSequence[] = { { false, false }, { true, false }, { true, true },
                                                   { false, true }, { false, false } };

    for (const auto& [playing, looping] : flagSequence)
    {
        processor.hostPlaying = playing;
        processor.hostLooping = looping;

        const auto snapshot = paintPanel();

        const auto playingShown = snapshot.getClippedImage (playingArea);
        const auto loopingShown = snapshot.getClippedImage (loopingArea);
        // Playing lights the first lamp with look 2 and looping lights the second with look 3; off
        // is look 0.
        const auto playingExpected = expectedArea (playingArea, playing ? 2 : 0);
        const auto loopingExpected = expectedArea (loopingArea, looping ? 3 : 0);

        EXPECT_EQ (countDifferentPixels (playingShown, playingExpected), 0)
            << "playing " << playing << ", looping " << looping << ": " << describeFirstDifference (playingShown, playingExpected);
        EXPECT_EQ (countDifferentPixels (loopingShown, loopingExpected), 0)
            << "playing " << playing << ", looping " << looping << ": " << describeFirstDifference (loopingShown, loopingExpected);
    }
}

TEST_F (TikkoGUITest, EachPaintAsksForTheNextRepaintOfBothLamps)
{
    buildSettledPanel();

    juce::Component window;
    window.setBounds (0, 0, 300, 200);
    window.setVisible (true);
    window.addAndMakeVisible (*panel);
    // The log sits on a parent at the origin, so requests from the panel's lamps arrive in
    // coordinates equal to the panel's.
    const auto log = recordRepaints (window);

    for (int paints = 1; paints <= 3; ++paints)
    {
        paintPanel();

        const auto countOf = [&log] (juce::Rectangle<int> area)
        {
            return std::count (log->areas.begin(), log->areas.end(), area);
        };

        // After n paints, each lamp area has been requested n times, one more request per paint.
        EXPECT_EQ (countOf ({ 18, 94, 20, 20 }), paints);
        EXPECT_EQ (countOf ({ 18, 121, 20, 20 }), paints);
    }

    // The local window goes out of scope before the fixture deletes the panel, so the panel is
    // detached first.
    window.removeChildComponent (panel.get());
}

//==============================================================================
TEST_F (TikkoGUITest, DeletingThePanelDeletesAllSevenChildren)
{
    buildSettledPanel();

    // Safe pointers clear themselves when their component is deleted, so they can be checked
    // afterwards.
    std::vector<juce::Component::SafePointer<juce::Component>> children;

    for (auto* child : panel->getChildren())
        children.emplace_back (child);

    ASSERT_EQ (children.size(), 7u);

    panel.reset();

    // Every one of the seven pointers must be cleared once the panel is gone.
    for (size_t i = 0; i < children.size(); ++i)
        EXPECT_EQ (children[i].getComponent(), nullptr) << "child " << i;
}
