// Build step: draws every picture of the skin.
//
//   velmora_skin_painter <resources folder> <embedded pictures folder> <contact sheet .png>
//
// The resources folder receives the tree the program loads at run time
// (Images/...); the embedded folder the small pictures compiled into the
// program; the contact sheet shows the whole panel at 1x and 2x.
#include "ButtonPainter.h"
#include "ChromePainter.h"
#include "ContactSheet.h"
#include "EmbeddedPictures.h"
#include "KeyboardPainter.h"
#include "KnobPainter.h"
#include "PanelPainter.h"

#include <juce_events/juce_events.h>

#include <iostream>

int main (int argc, char** argv)
{
    if (argc != 4)
    {
        std::cerr << "usage: " << argv[0] << " <resources folder> <embedded pictures folder> <contact sheet.png>\n";
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    const juce::File resources (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    const juce::File embedded (juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]));
    const juce::File sheet (juce::File::getCurrentWorkingDirectory().getChildFile (argv[3]));

    try
    {
        // Start from an empty tree so pictures that left the table do not linger.
        resources.getChildFile ("Images").deleteRecursively();

        velmora::skin::PictureWriter writer (resources);
        velmora::skin::paintKnobsAndWheels (writer);
        velmora::skin::paintButtons (writer);
        velmora::skin::paintKeyboard (writer);
        velmora::skin::paintPanel (writer);
        velmora::skin::paintChrome (writer);

        velmora::skin::PictureWriter embeddedWriter (embedded);
        velmora::skin::paintEmbeddedPictures (embeddedWriter);

        velmora::skin::writeContactSheet (resources, sheet);
        std::cout << "skin: " << writer.filesWritten() << " pictures in " << resources.getFullPathName() << "\n";
    }
    catch (const std::exception& e)
    {
        std::cerr << "skin painter: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
