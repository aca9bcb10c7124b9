#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

// Sets lines of text in DejaVu Sans on the panel. Glyph outlines are snapped vertically to the
// pixel grid (baseline, x-height and cap height) and the coverage is lifted slightly, which
// keeps small light text on the dark panel crisp and even.
class Lettering final
{
public:
    struct Run
    {
        juce::String text;
        bool bold = false;
    };

    // Loads DejaVuSans.ttf and DejaVuSans-Bold.ttf from the folder.
    explicit Lettering (const juce::File& fontFolder);

    bool isValid() const;

    // Width in pixels of the runs set on one line at the given font height, with tracking
    // pixels of extra space after each glyph but the last.
    float measure (const std::vector<Run>& runs, float height, float tracking = 0.0f) const;

    // Draws the runs on one line whose baseline is at baselineY; anchorX is the line's left end,
    // centre or right end as the justification's horizontal flags say.
    void draw (juce::Image& target, const std::vector<Run>& runs, float height, float anchorX, float baselineY,
               juce::Justification justification, juce::Colour colour, float tracking = 0.0f) const;

private:
    juce::Typeface::Ptr typefaceFor (const Run& run) const;
    juce::Path outlineOf (const std::vector<Run>& runs, float height, float tracking, float& width) const;

    juce::Typeface::Ptr regular;
    juce::Typeface::Ptr bold;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Lettering)
};
