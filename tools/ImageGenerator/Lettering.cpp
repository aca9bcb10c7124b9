/*
 * Builds one vector outline for a line of mixed regular and bold runs and blends it into an image
 * by hand. outlineOf lays the glyphs end to end from x = 0 with the baseline at y = 0 and reports
 * the line's width. measure keeps only that width, while draw moves the outline as the
 * justification says, rasterises it into a coverage mask and blends the colour into the target
 * with lifted coverage. Both typefaces are loaded once in the constructor, and isValid must hold
 * before the other methods use them.
 */
#include "Lettering.h"

#include <cmath>

namespace
{
    // Plain sRGB blending makes light strokes on a dark ground look thinner than they are;
    // raising partial coverage a little restores their weight.
    constexpr float coverageGamma = 0.8f;

    juce::Typeface::Ptr loadTypeface (const juce::File& file)
    {
        juce::MemoryBlock data;

        // An unreadable or empty file yields a null pointer, which isValid then reports.
        if (! file.loadFileAsData (data) || data.getSize() == 0)
            return {};

        return juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
    }
}

Lettering::Lettering (const juce::File& fontFolder)
    : regular (loadTypeface (fontFolder.getChildFile ("DejaVuSans.ttf"))),
      bold (loadTypeface (fontFolder.getChildFile ("DejaVuSans-Bold.ttf")))
{
}

bool Lettering::isValid() const
{
    return regular != nullptr && bold != nullptr;
}

juce::Typeface::Ptr Lettering::typefaceFor (const Run& run) const
{
    return run.bold ? bold : regular;
}

juce::Path Lettering::outlineOf (const std::vector<Run>& runs, float height, float tracking, float& width) const
{
    juce::Path outline;
    float runStart = 0.0f;
    int glyphsBefore = 0;

    for (const auto& run : runs)
    {
        auto typeface = typefaceFor (run);
        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        // The offsets come for a font of height 1, so each is scaled by height below; the last
        // entry marks the run's end.
        typeface->getGlyphPositions (run.text, glyphs, offsets);

        for (int i = 0; i < glyphs.size(); ++i)
        {
            juce::Path glyph;

            if (typeface->getOutlineForGlyph (glyphs[i], glyph))
            {
                typeface->applyVerticalHintingTransform (height, glyph);
                // glyphsBefore carries the glyph count across runs, so tracking keeps
                // accumulating: with tracking 0.5 the fourth glyph of the line sits 1.5 pixels
                // right of its natural place. Glyphs without an outline, such as spaces, are
                // skipped but still counted.
                const auto x = runStart + offsets[i] * height + tracking * (float) (glyphsBefore + i);
                outline.addPath (glyph, juce::AffineTransform::scale (height).translated (x, 0.0f));
            }
        }

        runStart += offsets.getLast() * height;
        glyphsBefore += glyphs.size();
    }

    // Tracking falls only between glyphs: five glyphs with tracking 0.5 add 2 pixels, and no
    // glyphs add none.
    width = runStart + tracking * (float) juce::jmax (0, glyphsBefore - 1);
    return outline;
}

float Lettering::measure (const std::vector<Run>& runs, float height, float tracking) const
{
    float width = 0.0f;
    outlineOf (runs, height, tracking, width);
    return width;
}

void Lettering::draw (juce::Image& target, const std::vector<Run>& runs, float height, float anchorX, float baselineY,
                      juce::Justification justification, juce::Colour colour, float tracking) const
{
    float width = 0.0f;
    auto outline = outlineOf (runs, height, tracking, width);

    auto left = anchorX;

    if (justification.testFlags (juce::Justification::horizontallyCentred))
        left = anchorX - width * 0.5f;
    else if (justification.testFlags (juce::Justification::right))
        left = anchorX - width;

    // Whole-pixel origins keep the hinted baseline on the grid.
    outline.applyTransform (juce::AffineTransform::translation (std::round (left), std::round (baselineY)));

    // The mask matches the target's size so path coordinates need no offset; it holds only
    // coverage.
    juce::Image mask (juce::Image::SingleChannel, target.getWidth(), target.getHeight(), true);
    {
        juce::Graphics g (mask);
        g.setColour (juce::Colours::white);
        g.fillPath (outline);
    }

    // Only the outline's bounding pixels, widened by one for antialiasing and clipped to the
    // target, are visited.
    const auto area = outline.getBounds().getSmallestIntegerContainer().expanded (1).getIntersection (target.getBounds());

    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto cover = mask.getPixelAt (x, y).getFloatAlpha();

            if (cover > 0.0f)
            {
                // Coverage 0.5 becomes 0.5^0.8 ≈ 0.57 before the colour's own alpha scales it,
                // while full coverage stays 1; pixels with no coverage are left untouched.
                const auto amount = std::pow (cover, coverageGamma) * colour.getFloatAlpha();
                target.setPixelAt (x, y, target.getPixelAt (x, y).interpolatedWith (colour.withAlpha (1.0f), amount));
            }
        }
    }
}
