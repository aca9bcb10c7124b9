#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A rotary slider drawn from a film strip: one image holding every frame of the knob, all of one
    size, stacked from top to bottom or side by side from left to right.

    The knob owns neither image: the strip and the optional hover picture belong to the owner and
    must outlive the knob. It reads them at every paint.
*/
class GraphicKnob final : public juce::Slider
{
public:
    //==============================================================================
    /** Builds a knob one frame in size. A frame count of 0 is taken as 1. */
    GraphicKnob (juce::Image* strip, juce::uint32 numFrames, bool framesSideBySide);
    ~GraphicKnob() override;

    //==============================================================================
    void paint (juce::Graphics& g) override;

    /** Empty: the slider's own layout of a text box doesn't apply to a film strip. */
    void resized() override;

private:
    //==============================================================================
    juce::Image* stripImage;
    juce::uint32 frameCount;
    bool horizontalStrip;
    int frameWidth;
    int frameHeight;

public:
    /** Drawn under the frame while the knob is enabled and the mouse is over it or dragging it;
        null for none. Only its top left frame-sized area is used. */
    juce::Image* hoverImage;

private:
    int getFrameIndex() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GraphicKnob)
};
