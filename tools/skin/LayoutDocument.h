#pragma once

#include <string>

namespace velmora::skin
{

/** The panel's layout document, written from the control table (SkinTable).

    An XML document with CR LF line ends: root "mainNode" and one "uiControl"
    per table entry, in table order, each carrying only the attributes its
    style uses. This text is what the program embeds and parses at start-up.
*/
std::string layoutDocument();

} // namespace velmora::skin
