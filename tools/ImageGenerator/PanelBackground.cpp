#include "PanelBackground.h"

#include "KnobPictures.h"
#include "PanelLayout.h"
#include "Shading.h"

#include <cmath>

namespace PanelBackground
{
    namespace
    {
        // The ground: dark grey, lighter at the top and towards the top centre.
        constexpr float topGrey = 25.0f;
        constexpr float bottomGrey = 17.0f;
        constexpr float sheenGrey = 4.0f;
        constexpr float sheenWidth = 150.0f;
        constexpr float sheenDepth = 90.0f;

        // The panel's edge: a hairline bevel, light along the top and left, dark along the
        // bottom and right, as on a metal front plate lit from the upper left.
        constexpr float bevelLightGrey = 44.0f;
        constexpr float bevelDarkGrey = 9.0f;

        // The rule: three rows, bevelled so that its top catches the light.
        constexpr int ruleTop = 26;
        constexpr float ruleGreys[] { 196.0f, 172.0f, 128.0f };

        // Lettering above the rule: the logo at its left end, the pulse symbol at its right end.
        const juce::Colour olive { 87, 108, 39 };
        constexpr float margin = 12.0f;
        constexpr float logoHeight = 25.0f;
        constexpr float logoBaseline = 22.0f;
        constexpr float logoTracking = 0.5f;
        const juce::Colour logoShadow = juce::Colours::black.withAlpha (0.55f);
        constexpr float pulseWidth = 26.0f;
        constexpr float pulseHeight = 11.0f;
        constexpr float pulseLeadIn = 6.0f;
        constexpr float pulseStroke = 2.0f;
        constexpr float pulseBaseline = 22.0f;

        // Small type: the subtitle under the logo, the captions, the channel line at the bottom.
        const juce::Colour subtitleColour { 122, 122, 116 };
        constexpr float subtitleHeight = 11.0f;
        constexpr float subtitleBaseline = 41.0f;
        constexpr float subtitleTracking = 0.6f;
        const juce::Colour captionColour { 192, 192, 186 };
        constexpr float captionHeight = 12.0f;
        constexpr float captionGap = 6.0f;
        constexpr float captionDrop = 3.0f;   // from a control's centre down to its caption's baseline
        constexpr float lampDiscRightInset = 4.0f;   // the lamp's disc ends this far inside its box
        constexpr float lampDiscCentreY = 10.5f;     // and is centred this far down it
        constexpr float keyRightInset = 8.0f;        // the key ends this far inside its button
        constexpr float multiplierBaseline = 65.0f;
        const juce::Colour channelsColour { 150, 150, 144 };
        constexpr float channelsBaseline = 191.0f;

        // The knob's scale: a dot at each of its positions, one for each multiplier, where the
        // pointer stops; the two ends of the travel are marked a little stronger.
        constexpr int scalePositions = 26;
        constexpr float scaleRadius = 43.5f;
        constexpr float scaleDotRadius = 0.9f;
        constexpr float scaleEndDotRadius = 1.2f;
        constexpr float scaleDotGrey = 104.0f;
        constexpr float scaleEndDotGrey = 140.0f;
        constexpr float scaleDotSoftness = 0.8f;

        float groundGreyAt (float x, float y)
        {
            const auto down = y / (float) PanelLayout::height;
            const auto sheenX = (x - (float) PanelLayout::width * 0.5f) / sheenWidth;
            const auto sheenY = y / sheenDepth;
            const auto sheen = std::exp (-(sheenX * sheenX + sheenY * sheenY));
            return topGrey + (bottomGrey - topGrey) * down + sheenGrey * sheen;
        }

        void paintGround (juce::Image& panel)
        {
            for (int y = 0; y < panel.getHeight(); ++y)
            {
                for (int x = 0; x < panel.getWidth(); ++x)
                {
                    // Dithering breaks the gentle gradient's bands of equal grey.
                    const auto level = groundGreyAt ((float) x + 0.5f, (float) y + 0.5f) + Shading::ditherAt (x, y);
                    const auto grey = (juce::uint8) juce::jlimit (0, 255, juce::roundToInt (level));
                    panel.setPixelAt (x, y, juce::Colour (grey, grey, grey));
                }
            }
        }

        void paintBevel (juce::Image& panel)
        {
            const auto light = juce::Colour::greyLevel (bevelLightGrey / 255.0f);
            const auto dark = juce::Colour::greyLevel (bevelDarkGrey / 255.0f);
            const auto right = panel.getWidth() - 1;
            const auto bottom = panel.getHeight() - 1;

            for (int x = 0; x < panel.getWidth(); ++x)
            {
                panel.setPixelAt (x, 0, light);
                panel.setPixelAt (x, bottom, dark);
            }

            for (int y = 1; y < bottom; ++y)
            {
                panel.setPixelAt (0, y, light);
                panel.setPixelAt (right, y, dark);
            }
        }

        void paintRule (juce::Image& panel)
        {
            for (int row = 0; row < 3; ++row)
            {
                const auto grey = (juce::uint8) ruleGreys[row];

                for (int x = 0; x < panel.getWidth(); ++x)
                    panel.setPixelAt (x, ruleTop + row, juce::Colour (grey, grey, grey));
            }
        }

        void paintPulseSymbol (juce::Image& panel)
        {
            // One square pulse: low, up, across, down, low again; on whole pixels for crisp strokes.
            const auto right = (float) PanelLayout::width - margin;
            const auto left = right - pulseWidth;
            const auto high = pulseBaseline - pulseHeight;
            const auto half = pulseStroke * 0.5f;

            juce::Path pulse;
            pulse.startNewSubPath (left, pulseBaseline - half);
            pulse.lineTo (left + pulseLeadIn, pulseBaseline - half);
            pulse.lineTo (left + pulseLeadIn, high + half);
            pulse.lineTo (right - pulseLeadIn, high + half);
            pulse.lineTo (right - pulseLeadIn, pulseBaseline - half);
            pulse.lineTo (right, pulseBaseline - half);

            juce::Graphics g (panel);
            g.setColour (olive);
            g.strokePath (pulse, juce::PathStrokeType (pulseStroke, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
        }

        void paintKnobBody (juce::Image& panel)
        {
            const auto cx = PanelLayout::knobCentreX;
            const auto cy = PanelLayout::knobCentreY;
            const auto reach = (int) std::ceil (KnobPictures::bodyRadius + 8.0f);
            const juce::Rectangle<int> area ((int) cx - reach, (int) cy - reach, 2 * reach, 2 * reach);

            Shading::paintOver (panel, area, [cx, cy] (float x, float y)
            {
                const auto shadow = Shading::grey (0.0f, KnobPictures::shadowAlphaAt (x - cx, y - cy));
                return Shading::over (KnobPictures::bodyAt (x - cx, y - cy, KnobPictures::restingTone), shadow);
            });
        }

        // The strip frame that the knob shows at a scale position: the knob maps its range of
        // positions onto the frames and truncates, as the panel does.
        int frameAtScalePosition (int position)
        {
            const auto value = (double) position / (double) scalePositions;
            const auto maximum = (double) (scalePositions - 1) / (double) scalePositions;
            return (int) ((double) (KnobPictures::frameCount - 1) * (value / maximum));
        }

        void paintKnobScale (juce::Image& panel)
        {
            for (int position = 0; position < scalePositions; ++position)
            {
                const auto isEnd = position == 0 || position == scalePositions - 1;
                const auto dotRadius = isEnd ? scaleEndDotRadius : scaleDotRadius;
                const auto dotGrey = isEnd ? scaleEndDotGrey : scaleDotGrey;

                const auto angle = juce::degreesToRadians (KnobPictures::pointerAngleDegrees (frameAtScalePosition (position)));
                const auto cx = PanelLayout::knobCentreX + scaleRadius * std::sin (angle);
                const auto cy = PanelLayout::knobCentreY - scaleRadius * std::cos (angle);
                const auto reach = (int) std::ceil (dotRadius + 1.0f);
                const juce::Rectangle<int> area ((int) cx - reach, (int) cy - reach, 2 * reach + 1, 2 * reach + 1);

                Shading::paintOver (panel, area, [=] (float x, float y)
                {
                    return Shading::grey (dotGrey, Shading::coverage (std::hypot (x - cx, y - cy) - dotRadius, scaleDotSoftness));
                });
            }
        }

        void paintLettering (juce::Image& panel, const Lettering& lettering)
        {
            using J = juce::Justification;
            const auto caption = [&] (const char* text, float x, float baseline, J justification)
            {
                lettering.draw (panel, { { text } }, captionHeight, x, baseline, justification, captionColour);
            };

            lettering.draw (panel, { { "Tikko", true } }, logoHeight, margin + 1.0f, logoBaseline + 1.0f, J::left, logoShadow, logoTracking);
            lettering.draw (panel, { { "Tikko", true } }, logoHeight, margin, logoBaseline, J::left, olive, logoTracking);
            lettering.draw (panel, { { "clock and reset generator" } }, subtitleHeight, margin + 1.0f, subtitleBaseline,
                            J::left, subtitleColour, subtitleTracking);

            const auto& knob = PanelLayout::multiplierKnob;
            caption ("multiplier", (float) knob.getCentreX(), multiplierBaseline, J::horizontallyCentred);

            // Captions start just right of the lamp's disc or the key, on the control's centre line.
            const auto lampCaptionX = (float) PanelLayout::playingLed.getRight() - lampDiscRightInset + captionGap;
            const auto lampBaseline = [] (juce::Rectangle<int> led) { return (float) led.getY() + lampDiscCentreY + captionDrop; };
            caption ("active", lampCaptionX, lampBaseline (PanelLayout::playingLed), J::left);
            caption ("looping", lampCaptionX, lampBaseline (PanelLayout::loopingLed), J::left);

            const auto keyCaptionX = (float) PanelLayout::ppqn4Button.getRight() - keyRightInset + captionGap;
            const auto keyBaseline = [] (juce::Rectangle<int> button) { return (float) button.getCentreY() + captionDrop; };
            caption ("4 ppqn", keyCaptionX, keyBaseline (PanelLayout::ppqn4Button), J::left);
            caption ("32 ppqn", keyCaptionX, keyBaseline (PanelLayout::ppqn32Button), J::left);
            caption ("96 ppqn", keyCaptionX, keyBaseline (PanelLayout::ppqn96Button), J::left);

            const auto separator = "  " + juce::String::charToString ((juce::juce_wchar) 0x00b7) + "  ";
            lettering.draw (panel, { { "L", true }, { " clock" + separator }, { "R", true }, { " reset" } },
                            captionHeight, (float) PanelLayout::width * 0.5f, channelsBaseline,
                            J::horizontallyCentred, channelsColour);
        }
    }

    juce::Image draw (const Lettering& lettering)
    {
        juce::Image panel (juce::Image::RGB, PanelLayout::width, PanelLayout::height, true);
        paintGround (panel);
        paintBevel (panel);
        paintRule (panel);
        paintKnobBody (panel);
        paintKnobScale (panel);
        paintPulseSymbol (panel);
        paintLettering (panel, lettering);
        return panel;
    }
}
