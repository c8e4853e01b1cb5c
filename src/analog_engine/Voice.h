#pragma once

#include <cstdint>

class NoteQueue;

/** What the voice allocator knows about a voice: the note it was last given
    and whether it can be taken for a new one.

    The allocator works on `Voice` pointers only; the analog engine's voices
    (`AnalogVoice`) add the sound. A voice is owned by value by its engine and
    never deleted through this base, so the destructor is protected and not
    virtual.

    Thread: audio thread only (the engine's block render). Nothing here
    allocates, locks or throws.
*/
class Voice
{
public:
    /** Clears the gate; the note record stays. */
    virtual void reset() noexcept { gate = 0; }

    /** Gives the voice a note. `unisonIndex` is 2k + 1 - n for the k-th of n
        unison voices (0 without unison); `layer`, `origin` and `timeToken` are
        the allocator's bookkeeping, stored and handed back by the getters. */
    virtual void noteOn (char newNote, char newVelocity, char newUnisonIndex, char newLayer,
                         NoteQueue* newOrigin, unsigned long long newTimeToken) noexcept
    {
        gate = 1;
        note = static_cast<std::int8_t> (newNote);
        velocity = static_cast<std::int8_t> (newVelocity);
        unisonIndex = static_cast<std::int8_t> (newUnisonIndex);
        layer = static_cast<std::int8_t> (newLayer);
        origin = newOrigin;
        timeToken = newTimeToken;
    }

    /** The key that started the note was released. */
    virtual void noteOff() noexcept { gate = 0; }

    // clang-format off
    virtual int getGate() const noexcept                        { return gate; }
    virtual int getNote() const noexcept                        { return note; }
    virtual int getVelocity() const noexcept                    { return velocity; }
    virtual int getUnisonIndex() const noexcept                 { return unisonIndex; }
    virtual int getLayer() const noexcept                       { return layer; }
    virtual NoteQueue* getOrigin() const noexcept               { return origin; }
    virtual unsigned long long getTimeToken() const noexcept    { return timeToken; }
    // clang-format on

    /** Whether the voice is silent and may be given a note without a steal fade. */
    virtual bool isFree() const noexcept { return gate == 0; }

protected:
    Voice() noexcept = default;
    ~Voice() = default;
    Voice (const Voice&) = default;
    Voice& operator= (const Voice&) = default;

    std::int8_t gate = 0;             ///< 1 while the key that started the note is held
    std::int8_t note = 0;             ///< note number of the latest noteOn
    std::int8_t velocity = 0;         ///< its velocity, 0..127
    std::int8_t unisonIndex = 0;      ///< its unison index
    std::int8_t layer = 0;            ///< its layer (allocator bookkeeping)
    NoteQueue* origin = nullptr;      ///< the queue that started it
    unsigned long long timeToken = 0; ///< the allocator's time stamp of the note
};
