#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstddef>
#include <map>

/** Pictures resampled for a layout, shared and kept for reuse.

    Every control that shows the same picture at the same size shares one
    resampled copy, and an editor built again at its size (closed and opened
    again) resamples nothing. A copy stays here while anything else holds it.
    Once nobody does, it is kept only for what the shown size may ask again:
    - as the one copy of its picture at the size last asked for (a window
      resized step by step leaves nothing behind at the earlier steps);
    - while its picture is held by something besides this store (a picture
      let go of everywhere else goes, with its copies);
    - and among the most recently asked for, within the unused budget
      (64 MB unless told otherwise), the oldest going first.

    Keyed by the source's pixel data, which the entry holds on to, so a key can
    never come to stand for another picture. Message thread only. */
class RescaledPictures
{
public:
    static constexpr std::size_t defaultUnusedBudgetBytes = 64u << 20;

    explicit RescaledPictures (std::size_t unusedBudgetBytes = defaultUnusedBudgetBytes) : unusedBudget (unusedBudgetBytes) {}

    /** `picture` resampled to width x height at high quality; null for a null
        picture or an empty size. */
    juce::Image get (const juce::Image& picture, int width, int height);

    /** Drops the unused copies of pictures that nothing else holds. Called
        after pictures have been let go of; also done whenever a copy is made. */
    void letGoOfOrphans();

    /** What is kept: the number of copies, and the bytes of those nobody else
        holds. The budget is applied whenever a copy is made. */
    std::size_t size() const { return entries.size(); }
    std::size_t unusedBytes() const;

    /** How many copies were made so far. */
    std::size_t resampledCount() const { return resampled; }

private:
    struct Key
    {
        const juce::ImagePixelData* source;
        int width, height;

        bool operator<(const Key& other) const;
    };

    struct Entry
    {
        juce::Image source, rescaled;
        std::size_t bytes = 0;
        juce::uint64 lastAsked = 0;
    };

    void dropUnusedOverBudget();

    const std::size_t unusedBudget;
    std::map<Key, Entry> entries;
    juce::uint64 askCount = 0;
    std::size_t resampled = 0;
};

/** `picture` resampled to width x height at high quality: `shared`'s copy
    when there are shared copies, else made afresh. Null for a null picture
    or an empty size. */
juce::Image rescaledPicture (RescaledPictures* shared, const juce::Image& picture, int width, int height);
