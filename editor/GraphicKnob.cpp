/*
 * Draws a rotary slider from a film strip. The constructor divides the strip into equal frames and
 * sizes the knob to one frame. getFrameIndex turns the slider's value into a frame number, and
 * paint copies that frame, scaled to the component's bounds, over the optional hover picture. Both
 * images are reached through pointers on every paint.
 */
#include "GraphicKnob.h"

#include <cmath>

GraphicKnob::GraphicKnob (juce::Image* strip, juce::uint32 numFrames, bool framesSideBySide)
    : stripImage (strip),
      frameCount (juce::jmax (juce::uint32 { 1 }, numFrames)),
      horizontalStrip (framesSideBySide),
      frameWidth (0),
      frameHeight (0),
      hoverImage (nullptr)
{
    // A null strip gives frames of 0 by 0, so the knob starts with no size and paint draws
    // nothing.
    const auto stripWidth = static_cast<juce::uint32> (stripImage != nullptr ? stripImage->getWidth() : 0);
    const auto stripHeight = static_cast<juce::uint32> (stripImage != nullptr ? stripImage->getHeight() : 0);

    // Whatever doesn't divide evenly is dropped: the strip's last pixels are never drawn.
    frameWidth = static_cast<int> (horizontalStrip ? stripWidth / frameCount : stripWidth);
    // For example, a vertical strip 80 wide and 10240 tall with 128 frames gives frames of 80 by
    // 80.
    frameHeight = static_cast<int> (horizontalStrip ? stripHeight : stripHeight / frameCount);

    setSliderStyle (juce::Slider::RotaryVerticalDrag);
    setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    setName ("Graphic knob");
    setSize (frameWidth, frameHeight);
}

GraphicKnob::~GraphicKnob() = default;

//==============================================================================
int GraphicKnob::getFrameIndex() const
{
    const auto proportion = (getValue() - getMinimum()) / (getMaximum() - getMinimum());

    // An empty range gives no proportion at all; it shows the first frame.
    if (! std::isfinite (proportion))
        return 0;

    // Truncated, not rounded: the frame changes only once the value has passed it.
    const auto lastFrame = static_cast<double> (frameCount - 1);
    // With 128 frames a proportion of 0.5 gives 63.5, so frame 63; only the top of the range
    // reaches frame 127.
    return static_cast<int> (lastFrame * juce::jlimit (0.0, 1.0, proportion));
}

void GraphicKnob::paint (juce::Graphics& g)
{
    if (stripImage == nullptr)
        return;

    const auto frameIndex = getFrameIndex();

    if (hoverImage != nullptr && isEnabled() && isMouseOverOrDragging (false))
        g.drawImage (*hoverImage, 0, 0, getWidth(), getHeight(), 0, 0, frameWidth, frameHeight, false);

    const auto sourceX = horizontalStrip ? frameIndex * frameWidth : 0;
    const auto sourceY = horizontalStrip ? 0 : frameIndex * frameHeight;

    // The hover picture was drawn first, so this frame lies over it.
    g.drawImage (*stripImage, 0, 0, getWidth(), getHeight(), sourceX, sourceY, frameWidth, frameHeight, false);
}

void GraphicKnob::resized()
{
}
