#pragma once

#include "analog_engine/HeldNoteList.h"
#include "analog_engine/NoteQueue.h"
#include "analog_engine/Voice.h"

#include <array>
#include <cstdint>

/** Gives notes their voices.

    Once per engine block `process` applies the queued note events: it keeps
    the held notes in arrival and in pitch order, stamps every note-on with a
    time token (one per note instance: a key pressed twice gets two), gives
    each note `unisonVoices` voices, keeps the sounding voices within the
    polyphony, steals by note priority when it must, and when a key is released
    hands its voices to the held note that ranks first among those that lost
    theirs - never to one whose key is up in the queue, which this block
    releases anyway (two keys let go together, all sound off). Stolen voices
    are restarted with the new note (the voice fades the old one out itself);
    voices nobody takes are released with `noteOff`.

    Stealing only ever takes a note that ranks below the one being allocated
    (older under last-note, higher under low-note, lower under high-note
    priority); equal notes with equal tokens never displace each other, so two
    notes cannot take a voice back and forth.

    Thread: audio thread only. Works on fixed arrays; nothing here allocates,
    locks or throws. Voices are seen only through the `Voice` interface.
*/
class VoiceAllocator
{
public:
    static constexpr int maxVoices = 32;

    enum class Priority
    {
        lastNote,
        highNote,
        lowNote
    };

    /** "Voice Priority": 1 high-note, 2 low-note, anything else last-note. */
    static Priority priorityFromParameter (int value) noexcept;

    /** Voice indices: on entry to `allocate` the voices being let go, on
        return the voices the caller must release. */
    struct VoiceList
    {
        std::array<int, maxVoices> indices {};
        int count = 0;
    };

    /** States of the voices within one `allocate` call; bit masks for `voicesMatch`. */
    // clang-format off
    enum VoiceState : std::uint8_t { untouched = 1, assigned = 2, toRelease = 4 };
    using States = std::array<std::uint8_t, maxVoices>;
    using Flags = std::array<bool, maxVoices>;
    // clang-format on

    /** Wildcards for `voicesMatch`. */
    static constexpr int anyNote = -1, anyLayer = -1, anyGate = -1;
    static constexpr std::uint64_t anyToken = 0;

    VoiceAllocator() noexcept { reset(); }

    /** The voices to manage, in index order (at most `maxVoices`). Set once by the engine. */
    void setVoices (Voice* const* voiceList, int count) noexcept;

    //==========================================================================
    /** Settings, written by the engine before each host call's blocks. */
    // clang-format off
    void setPolyphony (int count) noexcept         { polyphony = count; }
    void setLayerPolyphony (int count) noexcept    { layerPolyphony = count; }
    void setPriority (Priority p) noexcept         { priority = p; }
    void setUnisonVoices (int count) noexcept      { unisonVoices = count; }
    // clang-format on

    // clang-format off
    int getPolyphony() const noexcept      { return polyphony; }
    int getUnisonVoices() const noexcept   { return unisonVoices; }
    Priority getPriority() const noexcept  { return priority; }
    // clang-format on

    /** Forgets every held note; the next note-on gets time token 1. */
    void reset() noexcept;

    /** Applies every queued event of `queue` to the voices, in queue order.
        The caller empties the queue's event list afterwards. */
    void process (NoteQueue& queue, int layer = 0) noexcept;

    //==========================================================================
    // The steps of `process`, public so that they can be tested on their own.

    /** Gives `note` its voices, or when `note` is -1 the first held note (in
        priority order) that has none and whose key is still down. On entry
        `list` holds the voices the caller is letting go, on success the voices
        it must release. Returns false, changing neither `list` nor any voice,
        when it cannot or need not allocate. */
    bool allocate (NoteQueue& queue, int layer, int note, VoiceList& list) noexcept;

    /** Counts (and flags in `out`, when given) the voices that are not free and
        match every given criterion. With `states`, a voice must have a state
        bit in `mask` and not be assigned, and a voice to be released counts as
        gate 0. */
    int voicesMatch (Flags* out, const States* states, int mask, const NoteQueue* origin,
                     int note, int layer, int gate, std::uint64_t timeToken) const noexcept;

    /** The note whose voices are taken next for the note record `noteIndex`,
        chosen among the flagged `candidates` by priority; writes the chosen
        voice's token. In strict mode only voices released (or to be released)
        count, and the first of them is taken even when it ranks above the
        reference. Returns -1 when no voice qualifies. */
    int nextNoteToSteal (std::uint64_t& timeToken, const Flags& candidates, const States& states,
                         int noteIndex, bool strict) const noexcept;

    //==========================================================================
    // clang-format off
    bool isHeld (int note) const noexcept            { return arrivalOrder.contains (note); }
    const HeldNoteList& getArrivalOrder() const noexcept { return arrivalOrder; }
    const HeldNoteList& getPitchOrder() const noexcept   { return pitchOrder; }
    std::uint64_t getNextTimeToken() const noexcept  { return nextTimeToken; }
    // clang-format on

private:
    struct NoteRecord
    {
        const NoteQueue* origin = nullptr;
        std::uint64_t timeToken = 0;
    };

    void release (NoteQueue& queue, int layer, int note) noexcept;
    void start (NoteQueue& queue, int layer, int note) noexcept;
    int findNoteToGiveVoices (const NoteQueue& queue) const noexcept;
    int findVoicelessHeldNote (const NoteQueue& queue) const noexcept;
    int takeFreeVoices (const NoteQueue& queue, States& states, int layer) const noexcept;
    void takeReleasedVoices (const NoteQueue& queue, States& states, int note, int& assignedCount) const noexcept;
    bool takeLowerRankedVoices (const NoteQueue& queue, States& states, int note, int& assignedCount) const noexcept;
    void startAssignedVoices (NoteQueue& queue, const States& states, int layer, int note, VoiceList& list) noexcept;
    bool stealForLimit (NoteQueue& queue, States& states, int layer, int limit, int recordNote) const noexcept;
    void takeGroup (States& states, const NoteQueue& queue, int note, int gate,
                    std::uint64_t timeToken, int& assignedCount) const noexcept;
    bool isBetter (const Voice& voice, int bestNote, std::uint64_t bestToken) const noexcept;
    void releaseAll (const VoiceList& list) noexcept;

    std::array<NoteRecord, HeldNoteList::numNotes> noteRecords {};
    std::array<Voice*, maxVoices> voices {};
    int numVoices = 0;

    int polyphony = 1;
    Priority priority = Priority::lastNote;
    int unisonVoices = 1;
    int layerPolyphony = 1;

    HeldNoteList arrivalOrder;
    HeldNoteList pitchOrder;
    std::uint64_t nextTimeToken = 1;
};
