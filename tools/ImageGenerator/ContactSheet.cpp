/*
 * Draws a single sheet for looking over the generated pictures. The top row holds the panel as the
 * editor shows it, next to the bare background, both at 2x. The next row holds sample knob frames
 * over the background together with the hover body. The last row holds lamps and keys over the
 * panel at 4x. Sheet owns the target image and a Graphics that draws on it: place enlarges a
 * picture by a whole factor at low resampling quality, and note writes captions through the shared
 * Lettering. assemblePanel, knobWithFrame and onBackground each compose on an ARGB copy of the
 * background, so every picture shows against what surrounds it on the panel.
 */
#include "ContactSheet.h"

#include "KnobPictures.h"
#include "PanelLayout.h"

namespace ContactSheet
{
    namespace
    {
        constexpr int gap = 16;
        constexpr int panelScale = 2;
        constexpr int smallScale = 4;
        // Evenly spread samples from the start of the strip to its last frame, 127.
        constexpr int sampleFrames[] { 0, 32, 64, 96, 127 };
        // The panel view shows the knob part-way round, at this frame.
        constexpr int panelFrame = 40;
        const juce::Colour sheetColour { 64, 64, 70 };
        const juce::Colour noteColour { 220, 220, 220 };
        constexpr float noteHeight = 13.0f;
        constexpr float dimKeyOpacity = 0.8f;   // the editor draws the dim key at this opacity

        // A sample of the value label that the editor sets under the knob, in its font size and
        // colour (white at 141 of 255), with its baseline near the middle of the label's box.
        const char* const labelSample = "1/4";
        constexpr float labelHeight = 11.2f;
        constexpr float labelBaselineBelowCentre = 4.0f;
        // 0x8d is 141, the alpha named in the comment above.
        const juce::Colour labelColour = juce::Colours::white.withAlpha ((juce::uint8) 0x8d);

        // The panel as the editor shows it: lamps lit, the first key down, the knob part-way
        // round and the hovering body under it, the dim keys at the editor's opacity.
        juce::Image assemblePanel (const PictureSet& p, const Lettering& lettering)
        {
            // Copying keeps the background itself unchanged. ARGB lets the layered pictures blend
            // with alpha.
            auto panel = p.background.createCopy().convertedToFormat (juce::Image::ARGB);
            juce::Graphics g (panel);

            g.drawImageAt (p.ledGreen, PanelLayout::playingLed.getX(), PanelLayout::playingLed.getY());
            g.drawImageAt (p.ledAmber, PanelLayout::loopingLed.getX(), PanelLayout::loopingLed.getY());

            g.drawImageAt (p.buttonBright, PanelLayout::ppqn4Button.getX(), PanelLayout::ppqn4Button.getY());
            g.setOpacity (dimKeyOpacity);
            g.drawImageAt (p.buttonDim, PanelLayout::ppqn32Button.getX(), PanelLayout::ppqn32Button.getY());
            g.drawImageAt (p.buttonDim, PanelLayout::ppqn96Button.getX(), PanelLayout::ppqn96Button.getY());
            g.setOpacity (1.0f);

            const auto& knob = PanelLayout::multiplierKnob;
            // The body goes down first, so the pointer mark from the strip lies over it.
            g.drawImageAt (p.knobHover, knob.getX(), knob.getY());
            // The source rectangle starts at row panelFrame times frameSize, which picks that one
            // frame out of the strip.
            g.drawImage (p.knobStrip, knob.getX(), knob.getY(), KnobPictures::frameSize, KnobPictures::frameSize,
                         0, panelFrame * KnobPictures::frameSize, KnobPictures::frameSize, KnobPictures::frameSize);

            const auto& label = PanelLayout::multiplierLabel;
            // The text is centred horizontally on the label. Its baseline sits
            // labelBaselineBelowCentre below the label's vertical centre.
            lettering.draw (panel, { { labelSample } }, labelHeight, (float) label.getCentreX(),
                            (float) label.getCentreY() + labelBaselineBelowCentre, juce::Justification::horizontallyCentred, labelColour);
            return panel;
        }

        juce::Image knobWithFrame (const PictureSet& p, int frame)
        {
            const auto& knob = PanelLayout::multiplierKnob;
            // The tile is cut from the background at the knob's rectangle, so the frame shows over
            // the panel's own knob area.
            auto tile = p.background.getClippedImage (knob).createCopy().convertedToFormat (juce::Image::ARGB);
            juce::Graphics g (tile);
            g.drawImage (p.knobStrip, 0, 0, KnobPictures::frameSize, KnobPictures::frameSize,
                         0, frame * KnobPictures::frameSize, KnobPictures::frameSize, KnobPictures::frameSize);
            return tile;
        }

        juce::Image onBackground (const PictureSet& p, const juce::Image& picture, juce::Point<int> where)
        {
            // The tile is the background area at where, with the picture's size, so the picture
            // lands on it at (0, 0).
            auto tile = p.background.getClippedImage (picture.getBounds() + where).createCopy()
                            .convertedToFormat (juce::Image::ARGB);
            juce::Graphics g (tile);
            g.drawImageAt (picture, 0, 0);
            return tile;
        }

        class Sheet
        {
        public:
            // image is declared before g, so it is built first and g always has a constructed
            // image to draw on. Both are listed in that order here.
            Sheet (int width, int height, const Lettering& l)
                : image (juce::Image::ARGB, width, height, true), g (image), lettering (l)
            {
                g.fillAll (sheetColour);
                // Low-quality resampling keeps enlarged pixels sharp instead of smoothing them.
                g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
            }

            // Draws the whole picture into a box scale times its size.
            void place (const juce::Image& picture, int x, int y, int scale)
            {
                g.drawImage (picture, x, y, picture.getWidth() * scale, picture.getHeight() * scale,
                             0, 0, picture.getWidth(), picture.getHeight());
            }

            void note (const juce::String& text, int x, int y)
            {
                lettering.draw (image, { { text } }, noteHeight, (float) x, (float) y, juce::Justification::left, noteColour);
            }

            juce::Image image;

        private:
            juce::Graphics g;
            // Held by reference, so the Lettering passed in must outlive the Sheet.
            const Lettering& lettering;
        };
    }

    juce::Image draw (const PictureSet& p, const Lettering& lettering)
    {
        const auto panelWidth = PanelLayout::width * panelScale;
        const auto panelHeight = PanelLayout::height * panelScale;
        const auto frameTile = KnobPictures::frameSize * panelScale;
        const auto lampTile = p.ledOff.getWidth() * smallScale;
        const auto keyTile = p.buttonDim.getWidth() * smallScale;

        // Two panels side by side need three gaps: left, between and right.
        const auto width = gap * 3 + panelWidth * 2;
        const auto height = gap * 6 + panelHeight + frameTile + keyTile;
        Sheet sheet (width, height, lettering);

        auto y = gap;
        sheet.place (assemblePanel (p, lettering), gap, y, panelScale);
        sheet.place (p.background, gap * 2 + panelWidth, y, panelScale);
        y += panelHeight + gap;

        auto x = gap;

        for (auto frame : sampleFrames)
        {
            sheet.place (knobWithFrame (p, frame), x, y + gap, panelScale);
            // The caption sits 4 pixels above its tile, inside the gap.
            sheet.note ("frame " + juce::String (frame), x, y + gap - 4);
            x += frameTile + gap;
        }

        sheet.place (p.knobHover, x, y + gap, panelScale);
        sheet.note ("hover", x, y + gap - 4);
        y += frameTile + 2 * gap;

        x = gap;
        // Every lamp is shown over the same patch of background, the one at the playing lamp's
        // place.
        const juce::Point<int> lampPlace { PanelLayout::playingLed.getX(), PanelLayout::playingLed.getY() };

        for (const auto* lamp : { &p.ledOff, &p.ledLightBlue, &p.ledGreen, &p.ledAmber, &p.ledRed })
        {
            sheet.place (onBackground (p, *lamp, lampPlace), x, y + gap, smallScale);
            x += lampTile + gap;
        }

        const juce::Point<int> keyPlace { PanelLayout::ppqn4Button.getX(), PanelLayout::ppqn4Button.getY() };

        // The keys continue along the lamps' row, from where the lamps end.
        for (const auto* key : { &p.buttonDim, &p.buttonBright })
        {
            sheet.place (onBackground (p, *key, keyPlace), x, y + gap, smallScale);
            x += keyTile + gap;
        }

        sheet.note ("lamps and keys over the panel, 4x", gap, y + gap - 4);
        return sheet.image;
    }
}
