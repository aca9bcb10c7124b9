/*
 * Tests the editor window: its fixed 300 by 200 size, that its only child is a TikkoGUI panel
 * covering it, that its picture is the panel's alone, and that deleting it takes the panel with it
 * while the processor keeps its settings.
 */
#include "EditorTestSupport.h"
#include "TikkoAudioProcessor.h"
#include "TikkoAudioProcessorEditor.h"
#include "TikkoGUI.h"

#include <gtest/gtest.h>

#include <memory>

using namespace EditorTestSupport;

TEST (TikkoAudioProcessorEditor, IsAFixedWindowWhosePanelIsItsOnlyChildAndCoversIt)
{
    TikkoAudioProcessor processor;
    // Zero matches no button, so the panel replaces it with the first button's setting, 1, which
    // the last check sees.
    processor.pulseRateSetting = 0;

    TikkoAudioProcessorEditor editor (processor);

    EXPECT_EQ (editor.getBounds(), juce::Rectangle<int> (0, 0, 300, 200));
    EXPECT_FALSE (editor.isResizable());
    EXPECT_EQ (editor.getAudioProcessor(), &processor);

    ASSERT_EQ (editor.getNumChildComponents(), 1);
    auto* panel = dynamic_cast<TikkoGUI*> (editor.getChildComponent (0));
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (panel->getBounds(), editor.getLocalBounds());
    EXPECT_TRUE (panel->isVisible());

    // The panel serves the editor's processor: building it stored the setting of its button.
    EXPECT_EQ (processor.pulseRateSetting.load(), 1u);
}

TEST (TikkoAudioProcessorEditor, EveryPixelOfTheWindowIsThePanels)
{
    TikkoAudioProcessor processor;
    TikkoAudioProcessorEditor editor (processor);
    // Lets the panel's asynchronous notification after construction arrive before the snapshots
    // are taken.
    dispatchPendingMessages();

    auto* panel = editor.getChildComponent (0);
    ASSERT_NE (panel, nullptr);

    // Set before both snapshots, so the lamp pictures in the window and in the panel alone match.
    processor.hostPlaying = true;

    const auto window = editor.createComponentSnapshot (editor.getLocalBounds());
    const auto panelOnly = panel->createComponentSnapshot (panel->getLocalBounds());

    EXPECT_FALSE (isFullyTransparent (window, window.getBounds()));
    EXPECT_EQ (countDifferentPixels (window, panelOnly), 0) << describeFirstDifference (window, panelOnly);
}

TEST (TikkoAudioProcessorEditor, DeletingTheEditorDeletesThePanelAndLeavesTheProcessor)
{
    TikkoAudioProcessor processor;
    processor.pulseRateSetting = 24;
    processor.multiplierIndex = 13;

    auto editor = std::make_unique<TikkoAudioProcessorEditor> (processor);
    dispatchPendingMessages();

    juce::Component::SafePointer<juce::Component> panel (editor->getChildComponent (0));
    ASSERT_NE (panel.getComponent(), nullptr);

    editor.reset();

    // The safe pointer clears itself when the panel is deleted together with its editor.
    EXPECT_EQ (panel.getComponent(), nullptr);
    EXPECT_EQ (processor.pulseRateSetting.load(), 24u);
    EXPECT_EQ (processor.multiplierIndex.load(), 13u);
}
