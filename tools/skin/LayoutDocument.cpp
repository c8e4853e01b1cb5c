#include "LayoutDocument.h"

#include "SkinTable.h"

#include <sstream>

namespace velmora::skin
{
namespace
{
constexpr const char* eol = "\r\n";

std::string escaped (const std::string& text)
{
    std::string out;
    out.reserve (text.size());
    for (char c : text)
    {
        switch (c)
        {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default:  out += c; break;
        }
    }
    return out;
}

// Integral positions print without a fraction, the key positions keep theirs ("233.3").
std::string number (double value)
{
    std::ostringstream s;
    s << value;
    return s.str();
}

void attribute (std::ostringstream& out, const char* name, const std::string& value)
{
    out << ' ' << name << "=\"" << escaped (value) << '"';
}

void writeEntry (std::ostringstream& out, const Control& c)
{
    out << "  <uiControl";
    attribute (out, "name", c.name);
    attribute (out, "x", number (c.x));
    attribute (out, "y", number (c.y));

    if (c.maxValue > 0)
        attribute (out, "maxValue", std::to_string (c.maxValue));
    if (! c.image.empty())
        attribute (out, "image", c.image);
    if (! c.image2x.empty())
        attribute (out, "image2xPath", c.image2x);

    // Buttons have no separate pressed pictures: the pressed states reuse the
    // released ones. Keys carry only their pressed folder in "onImage".
    if (! c.onImage.empty())
    {
        attribute (out, "onImage", c.onImage);
        if (c.style == ControlStyle::button)
            attribute (out, "onDownImage", c.onImage);
    }
    if (! c.offImage.empty())
    {
        attribute (out, "offImage", c.offImage);
        attribute (out, "offDownImage", c.offImage);
    }

    attribute (out, "param", c.param);
    attribute (out, "style", styleText (c.style));
    if (c.radioGroup != -1)
        attribute (out, "radioGrpId", std::to_string (c.radioGroup));
    out << "/>" << eol;
}
} // namespace

std::string layoutDocument()
{
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>" << eol << eol;
    out << "<mainNode>" << eol;

    for (const auto& c : panelControls())
    {
        writeEntry (out, c);

        // A retired control kept as a comment: readers skip comments, so it
        // never becomes a control.
        if (c.name == "KNOBS_NOISE-COLOR")
            out << "  <!-- <uiControl name=\"NOISE\" x=\"60\" y=\"160\" param=\"Noise Enabled\" style=\"imageButton\"/> -->" << eol;
    }

    out << "</mainNode>" << eol;
    return out.str();
}

} // namespace velmora::skin
