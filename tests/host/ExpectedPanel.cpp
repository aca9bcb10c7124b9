/*
 * Draws the panel that the plug-in is expected to show, from the PNG pictures in the images
 * folder, and measures how far two images differ. The pictures are decoded once and shared. render
 * layers the background, the three pulse-rate keys, the two lamps and one knob frame in that
 * order. The difference helpers each compare pixels by their largest RGB channel difference.
 */
#include "ExpectedPanel.h"

#include "ExpectedPlugin.h"

namespace ExpectedPanel
{
    namespace
    {
        juce::Image loadPicture (const char* fileName)
        {
            const auto file = juce::File (TIKKO_IMAGES_DIR).getChildFile (fileName);
            juce::FileInputStream stream (file);
            juce::PNGImageFormat format;
            // A picture that cannot be opened becomes a null image. meanDifference and
            // meanDifferenceAt then report it as the largest possible difference.
            return stream.openedOk() ? format.decodeImage (stream) : juce::Image();
        }

        struct Pictures
        {
            juce::Image background = loadPicture ("background.png");
            juce::Image dimKey = loadPicture ("button_dim.png");
            juce::Image brightKey = loadPicture ("button_bright.png");
            juce::Image lampOff = loadPicture ("led_off.png");
            juce::Image lampGreen = loadPicture ("led_green.png");
            juce::Image lampAmber = loadPicture ("led_amber.png");
            juce::Image knobStrip = loadPicture ("knob_strip.png");
        };

        const Pictures& getPictures()
        {
            // Built on first use and then shared by every render call.
            static const Pictures pictures;
            return pictures;
        }

        int largestChannelDifference (juce::Colour a, juce::Colour b)
        {
            // Alpha is ignored. For example, (10, 200, 30) against (20, 190, 90) gives 60.
            return std::max ({ std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                               std::abs (a.getBlue() - b.getBlue()) });
        }
    }

    const std::vector<Area>& getBackgroundAreas()
    {
        static const std::vector<Area> areas {
            { "logo", { 4, 2, 84, 22 } },
            { "pulse symbol", { 250, 4, 46, 20 } },
            { "rule rows 26 to 28", { 0, 26, 300, 3 } },
            { "subtitle", { 8, 31, 160, 14 } },
            { "caption above the knob", { 110, 50, 80, 20 } },
            { "pulse-rate captions", { 250, 70, 48, 84 } },
            { "lamp captions", { 40, 94, 50, 46 } },
            { "caption along the bottom", { 90, 176, 120, 22 } }
        };

        return areas;
    }

    juce::Image render (const Look& look)
    {
        const auto& pictures = getPictures();
        // An RGB image cleared to start with, so areas no picture covers compare as black.
        juce::Image image (juce::Image::RGB, width, height, true);
        juce::Graphics g (image);

        g.drawImageAt (pictures.background, 0, 0);

        // An image button draws its normal picture at 0.8 opacity and its down picture, shown
        // while it is on, at full opacity.
        for (int i = 0; i < 3; ++i)
        {
            // Exactly one key is drawn bright: the one whose index equals buttonOn, with 0 to 2
            // meaning 4, 32 and 96 ppqn.
            const auto on = i == look.buttonOn;
            const auto& key = on ? pictures.brightKey : pictures.dimKey;
            const auto bounds = pulseRateButtons[i];
            g.setOpacity (on ? 1.0f : 0.8f);
            g.drawImage (key, bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight(),
                         0, 0, key.getWidth(), key.getHeight());
        }

        // The opacity set for the keys would otherwise carry over to the lamps and the knob.
        g.setOpacity (1.0f);
        g.drawImageAt (look.playing ? pictures.lampGreen : pictures.lampOff, playingLamp.getX(), playingLamp.getY());
        g.drawImageAt (look.looping ? pictures.lampAmber : pictures.lampOff, loopingLamp.getX(), loopingLamp.getY());

        // The strip holds square frames stacked vertically, each as tall as the strip is wide.
        // Frame 35 is therefore read from y = 35 × width.
        const auto frameSize = pictures.knobStrip.getWidth();
        g.drawImage (pictures.knobStrip, knob.getX(), knob.getY(), knob.getWidth(), knob.getHeight(),
                     0, look.knobFrame * frameSize, frameSize, frameSize);
        return image;
    }

    int knobFrameFor (int multiplierIndex)
    {
        constexpr auto count = static_cast<double> (ExpectedPlugin::numMultipliers);
        const auto position = static_cast<double> (ExpectedPlugin::valueForIndex (multiplierIndex));
        // Divides by 25/26 so that the last index reaches 1. Index 7 gives 7/26 ÷ 25/26 = 0.28,
        // and 127 × 0.28 = 35.56 truncates to frame 35. Index 25 gives frame 127.
        const auto proportion = position / ((count - 1.0) / count);
        return static_cast<int> ((knobFrameCount - 1) * proportion);
    }

    double meanDifference (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
    {
        // A missing picture or an empty area counts as 255, the largest difference, so it can
        // never pass a threshold.
        if (a.isNull() || b.isNull() || area.isEmpty())
            return 255.0;

        double sum = 0.0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                sum += largestChannelDifference (a.getPixelAt (x, y), b.getPixelAt (x, y));

        return sum / static_cast<double> (area.getWidth() * area.getHeight());
    }

    std::vector<juce::Point<int>> findDifferingPixels (const juce::Image& a, const juce::Image& b,
                                                       juce::Rectangle<int> area, int threshold)
    {
        std::vector<juce::Point<int>> pixels;

        // The difference must strictly exceed the threshold for a pixel to be listed. Both images
        // must cover the area.
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (largestChannelDifference (a.getPixelAt (x, y), b.getPixelAt (x, y)) > threshold)
                    pixels.push_back ({ x, y });

        return pixels;
    }

    double meanDifferenceAt (const juce::Image& a, const juce::Image& b, const std::vector<juce::Point<int>>& pixels)
    {
        // An empty pixel list counts as the largest difference rather than dividing by zero.
        if (a.isNull() || b.isNull() || pixels.empty())
            return 255.0;

        double sum = 0.0;

        for (const auto pixel : pixels)
            sum += largestChannelDifference (a.getPixelAt (pixel.x, pixel.y), b.getPixelAt (pixel.x, pixel.y));

        return sum / static_cast<double> (pixels.size());
    }

    std::string saveScreenshot (const juce::Image& image, const std::string& name)
    {
        const auto folder = juce::File (TIKKO_SCREENSHOT_DIR);
        folder.createDirectory();

        const auto file = folder.getChildFile (name + ".png");
        // Deleted first, because a file output stream opened on an existing file writes after its
        // contents instead of replacing them.
        file.deleteFile();

        juce::FileOutputStream stream (file);
        juce::PNGImageFormat format;

        if (image.isValid() && stream.openedOk())
            format.writeImageToStream (image, stream);

        // The path is returned even if the image was invalid or the file could not be opened and
        // nothing was written.
        return file.getFullPathName().toStdString();
    }
}
