// Draws the ten pictures that the plug-in embeds and writes them as PNG files:
//
//   TikkoImageGenerator <output folder> [--contact-sheet <file.png>]
//
// The committed pictures in images/ are this program's output; run it with images/ as the
// output folder after changing a drawing. It needs DejaVu Sans (Debian's fonts-dejavu-core).

#include "ContactSheet.h"
#include "KeyPictures.h"
#include "KnobPictures.h"
#include "LampPictures.h"
#include "Lettering.h"
#include "PanelBackground.h"
#include "PictureSet.h"

#include <iostream>

namespace
{
    // The fonts are looked for only in this fixed folder.
    const char* const fontFolder = "/usr/share/fonts/truetype/dejavu";

    PictureSet drawPictures (const Lettering& lettering)
    {
        // Five lamp states, the knob strip and hover body, two key states and the panel background
        // make the ten pictures; each lit lamp takes its own rim and glow colour.
        PictureSet p;
        p.ledOff = LampPictures::drawUnlit();
        p.ledLightBlue = LampPictures::drawLit ({ 177, 230, 251 }, { 81, 208, 255 });
        p.ledGreen = LampPictures::drawLit ({ 24, 251, 23 }, { 0, 255, 0 });
        p.ledAmber = LampPictures::drawLit ({ 251, 179, 23 }, { 255, 144, 0 });
        p.ledRed = LampPictures::drawLit ({ 251, 23, 23 }, { 255, 0, 0 });
        p.knobStrip = KnobPictures::drawPointerStrip();
        p.knobHover = KnobPictures::drawHoverBody();
        p.buttonDim = KeyPictures::drawDim();
        p.buttonBright = KeyPictures::drawLit();
        p.background = PanelBackground::draw (lettering);
        return p;
    }

    bool writePng (const juce::Image& image, const juce::File& file)
    {
        // The old file is removed first because JUCE's FileOutputStream appends to an existing
        // file.
        file.deleteFile();
        juce::FileOutputStream out (file);

        if (! out.openedOk())
            return false;

        juce::PNGImageFormat png;
        // Success needs both the encoder and the stream to report no error.
        return png.writeImageToStream (image, out) && out.getStatus().wasOk();
    }

    int usage()
    {
        std::cerr << "usage: TikkoImageGenerator <output folder> [--contact-sheet <file.png>]\n";
        // Exit code 2 marks bad arguments; 1 marks a failure while running.
        return 2;
    }
}

int main (int argc, char* argv[])
{
    juce::StringArray args;

    for (int i = 1; i < argc; ++i)
        args.add (argv[i]);

    juce::String outputFolder, contactSheetFile;

    for (int i = 0; i < args.size(); ++i)
    {
        // --contact-sheet takes the next argument, and the first other argument that isn't a flag
        // becomes the output folder. A second folder, an unknown flag or a trailing
        // --contact-sheet with no value all end in the usage message.
        if (args[i] == "--contact-sheet" && i + 1 < args.size())
            contactSheetFile = args[++i];
        else if (outputFolder.isEmpty() && ! args[i].startsWith ("--"))
            outputFolder = args[i];
        else
            return usage();
    }

    if (outputFolder.isEmpty())
        return usage();

    const Lettering lettering { juce::File (fontFolder) };

    if (! lettering.isValid())
    {
        std::cerr << "DejaVu Sans not found in " << fontFolder << " (Debian package fonts-dejavu-core)\n";
        return 1;
    }

    // Relative paths resolve against the working directory, and a folder that already exists
    // counts as created.
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (outputFolder);

    if (! folder.createDirectory())
    {
        std::cerr << "cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    const auto pictures = drawPictures (lettering);

    // Writing stops at the first picture that fails, and the files written before it stay.
    for (const auto& named : pictures.named())
    {
        if (! writePng (*named.image, folder.getChildFile (named.fileName)))
        {
            std::cerr << "cannot write " << named.fileName << "\n";
            return 1;
        }
    }

    if (contactSheetFile.isNotEmpty())
    {
        const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (contactSheetFile);

        // The contact sheet is drawn only when asked for, after every picture has been written.
        if (! writePng (ContactSheet::draw (pictures, lettering), file))
        {
            std::cerr << "cannot write " << file.getFullPathName() << "\n";
            return 1;
        }
    }

    return 0;
}
