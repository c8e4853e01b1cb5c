// app_state <settings-file>: prints the plug-in state the program saved in its
// settings file (the value of "filterState": the framework's Base64 of the
// "VC2!" frame around the state's XML) as XML, so a test can read the current
// preset, the editor's size and every parameter it kept.
#include <juce_core/juce_core.h>

#include <cstdio>

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: app_state <settings-file>\n");
        return 2;
    }

    const auto settings = juce::XmlDocument::parse (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    const auto* value = settings != nullptr ? settings->getChildByAttribute ("name", "filterState") : nullptr;
    juce::MemoryBlock frame;

    if (value == nullptr || ! frame.fromBase64Encoding (value->getStringAttribute ("val")))
    {
        std::fprintf (stderr, "app_state: %s holds no saved state\n", argv[1]);
        return 1;
    }

    // "VC2!", the text's length (four bytes, little-endian), the text.
    const auto* bytes = static_cast<const char*> (frame.getData());
    const auto length = frame.getSize() >= 8 ? static_cast<size_t> (juce::ByteOrder::littleEndianInt (bytes + 4)) : 0;

    if (frame.getSize() < 8 || juce::String (bytes, 4) != "VC2!" || length + 8 > frame.getSize())
    {
        std::fprintf (stderr, "app_state: the saved state is not a framed XML document\n");
        return 1;
    }

    std::printf ("%s\n", juce::String::fromUTF8 (bytes + 8, static_cast<int> (length)).trimCharactersAtEnd (juce::String::charToString (0)).toRawUTF8());
    return 0;
}
