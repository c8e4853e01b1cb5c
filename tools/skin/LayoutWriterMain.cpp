// Build step: writes the panel's layout document (from the control table) to
// the file named on the command line. The build embeds that file.
#include "LayoutDocument.h"

#include <cstdio>
#include <fstream>

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s <layout.xml>\n", argv[0]);
        return 2;
    }

    const auto text = velmora::skin::layoutDocument();
    std::ofstream file (argv[1], std::ios::binary | std::ios::trunc);
    file.write (text.data(), static_cast<std::streamsize> (text.size()));
    file.close();

    if (! file)
    {
        std::fprintf (stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
