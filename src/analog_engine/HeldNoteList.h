#pragma once

#include <array>

/** An ordered list of held note numbers (0..127) with constant-time unlinking.

    Every note has its own node, so a note is in the list at most once and
    unlinking needs no search. The voice allocator keeps two of these: the held
    notes in arrival order and in pitch order. Fixed storage; audio thread only.
*/
class HeldNoteList
{
public:
    static constexpr int numNotes = 128;
    static constexpr int none = -1;

    // clang-format off
    bool contains (int note) const noexcept { return nodes[index (note)].linked; }
    int head() const noexcept { return first; }
    int tail() const noexcept { return last; }
    int next (int note) const noexcept     { return nodes[index (note)].next; }
    int previous (int note) const noexcept { return nodes[index (note)].previous; }
    // clang-format on

    void append (int note) noexcept { insertBefore (note, none); }

    /** Links `note` in front of `successor`, or at the tail when it is `none`. */
    void insertBefore (int note, int successor) noexcept
    {
        auto& n = nodes[index (note)];
        n.next = successor;
        n.previous = successor == none ? last : nodes[index (successor)].previous;
        (n.previous == none ? first : nodes[index (n.previous)].next) = note;
        (successor == none ? last : nodes[index (successor)].previous) = note;
        n.linked = true;
    }

    void unlink (int note) noexcept
    {
        auto& n = nodes[index (note)];
        if (! n.linked)
            return;

        (n.previous == none ? first : nodes[index (n.previous)].next) = n.next;
        (n.next == none ? last : nodes[index (n.next)].previous) = n.previous;
        n = {};
    }

    void clear() noexcept
    {
        nodes.fill ({});
        first = last = none;
    }

private:
    struct Node
    {
        int previous = none;
        int next = none;
        bool linked = false;
    };

    static constexpr std::size_t index (int note) noexcept { return static_cast<std::size_t> (note); }

    std::array<Node, numNotes> nodes {};
    int first = none;
    int last = none;
};
