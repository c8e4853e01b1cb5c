/*
 * Keeps resampled copies in a map keyed by source pixel data and size. On a miss, get prunes in
 * order: other sizes of the same picture that nobody holds, unused copies of sources nothing else
 * holds, then the oldest unused copies past the budget. It then makes the copy. Use is read from
 * reference counts, where a count of one means only the entry holds the image.
 */
#include "rui_components/RescaledPictures.h"

#include "rui_components/LazyPicture.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace
{
// A count of one is the entry's own reference: nothing outside the store shows this copy.
bool isUnused (const juce::Image& rescaled) { return rescaled.getReferenceCount() <= 1; }

/** Only the entry holds its source: the picture has been let go of. */
bool isOrphan (const juce::Image& source) { return source.getReferenceCount() <= 1; }

/** As the software pixel store lays a picture out: rows padded to 4 bytes.
    Worked out from the size, so a copy not made yet is not made for it. */
std::size_t bytesOf (const juce::Image& picture)
{
    // Any format other than RGB or ARGB counts one byte per pixel.
    const auto pixelBytes = picture.getFormat() == juce::Image::RGB ? 3 : picture.getFormat() == juce::Image::ARGB ? 4
                                                                                                                   : 1;
    // Rows round up to 4 bytes: RGB 5 wide gives 15, rounded to 16. An empty side counts as 1, so
    // no entry weighs 0.
    const auto rowBytes = ((std::size_t) (pixelBytes * juce::jmax (1, picture.getWidth())) + 3u) & ~(std::size_t) 3u;
    return rowBytes * (std::size_t) juce::jmax (1, picture.getHeight());
}
} // namespace

bool RescaledPictures::Key::operator<(const Key& other) const
{
    return std::tie (source, width, height) < std::tie (other.source, other.width, other.height);
}

juce::Image RescaledPictures::get (const juce::Image& picture, int width, int height)
{
    if (! picture.isValid() || width <= 0 || height <= 0)
        return {};

    // Images that share pixel data share entries, whatever Image object refers to them.
    const Key key { picture.getPixelData(), width, height };
    auto found = entries.find (key);

    if (found == entries.end())
    {
        // The picture at another size, unused: a size no longer shown.
        for (auto it = entries.begin(); it != entries.end();)
            it = it->first.source == key.source && isUnused (it->second.rescaled) ? entries.erase (it) : std::next (it);

        // Pruning happens before the new copy is stored, so it can never drop the copy about to be
        // returned.
        letGoOfOrphans();
        dropUnusedOverBudget();
        auto rescaled = LazyPicture::rescaled (picture, width, height);
        ++resampled;
        const auto bytes = bytesOf (rescaled);
        found = entries.emplace (key, Entry { picture, std::move (rescaled), bytes }).first;
    }

    // askCount only grows, so lastAsked orders entries from least to most recently asked.
    found->second.lastAsked = ++askCount;
    return found->second.rescaled;
}

void RescaledPictures::letGoOfOrphans()
{
    for (auto it = entries.begin(); it != entries.end();)
        it = isUnused (it->second.rescaled) && isOrphan (it->second.source) ? entries.erase (it) : std::next (it);
}

std::size_t RescaledPictures::unusedBytes() const
{
    std::size_t bytes = 0;

    for (const auto& [key, entry] : entries)
        if (isUnused (entry.rescaled))
            bytes += entry.bytes;

    return bytes;
}

void RescaledPictures::dropUnusedOverBudget()
{
    std::vector<std::pair<juce::uint64, Key>> unused;
    std::size_t bytes = 0;

    for (const auto& [key, entry] : entries)
    {
        if (isUnused (entry.rescaled))
        {
            unused.emplace_back (entry.lastAsked, key);
            bytes += entry.bytes;
        }
    }

    if (bytes <= unusedBudget)
        return;

    // Sorted ascending by lastAsked, so the least recently asked are dropped first.
    std::sort (unused.begin(), unused.end(), [] (const auto& a, const auto& b) { return a.first < b.first; });

    for (const auto& [lastAsked, key] : unused)
    {
        // Stops as soon as it is within budget. With 70 MB unused and a 64 MB budget, the oldest
        // are dropped until 64 MB or less remains.
        if (bytes <= unusedBudget)
            break;

        auto found = entries.find (key);
        bytes -= found->second.bytes;
        entries.erase (found);
    }
}

juce::Image rescaledPicture (RescaledPictures* shared, const juce::Image& picture, int width, int height)
{
    // Without a store, the same null checks apply, then the picture is resampled for this caller
    // alone.
    if (shared != nullptr)
        return shared->get (picture, width, height);

    if (! picture.isValid() || width <= 0 || height <= 0)
        return {};

    return LazyPicture::rescaled (picture, width, height);
}
