/*
 * Turns one note queue's key events into voice assignments. It tracks held notes in two lists, one
 * in arrival order and one in pitch order, and keeps an origin and time token for each note. Each
 * key press builds a scratch state per voice (untouched, toRelease or assigned) through several
 * passes. It first steals voices to keep within the layer and total limits, then takes free
 * voices, then voices whose keys are up, then voices of lower-ranked notes. Voices are only
 * touched once every pass has succeeded. After a press or a release, voices that are about to be
 * released are first offered to held notes that lost theirs.
 */
#include "analog_engine/VoiceAllocator.h"

#include <algorithm>

namespace
{
// Every successful hand-back gives a voiceless note its voices and can only
// take them from a note that ranks lower, so the chains in `release` and
// `start` end after at most one round per held note. The bound is a guard
// against a voice that misreports its state, not a limit that normal play meets.
constexpr int maxHandBacks = HeldNoteList::numNotes + VoiceAllocator::maxVoices;
}

// Parameter 1 selects high-note priority, 2 low-note priority, and any other value last-note
// priority.
VoiceAllocator::Priority VoiceAllocator::priorityFromParameter (int value) noexcept
{
    // clang-format off
    switch (value)
    {
        case 1:  return Priority::highNote;
        case 2:  return Priority::lowNote;
        default: return Priority::lastNote;
    }
    // clang-format on
}

void VoiceAllocator::setVoices (Voice* const* voiceList, int count) noexcept
{
    // Only the first numVoices pointers are read; voiceList must hold at least that many (after
    // clamping to maxVoices).
    numVoices = std::clamp (count, 0, maxVoices);
    for (int i = 0; i < numVoices; ++i)
        voices[static_cast<std::size_t> (i)] = voiceList[i];
}

// Forgets every held note and record and restarts the time tokens at 1; the voices themselves are
// not touched.
void VoiceAllocator::reset() noexcept
{
    arrivalOrder.clear();
    pitchOrder.clear();
    noteRecords.fill ({});
    nextTimeToken = 1;
}

//==============================================================================
void VoiceAllocator::process (NoteQueue& queue, int layer) noexcept
{
    for (int i = 0; i < queue.getCount(); ++i)
    {
        const auto& event = queue.getEvent (i);

        // A retrigger releases the note's current voices before the same event starts it again.
        if (event.gate == 0 || event.retrigger != 0)
            release (queue, layer, event.note);

        if (event.gate != 0)
            start (queue, layer, event.note);
    }
}

void VoiceAllocator::release (NoteQueue& queue, int layer, int note) noexcept
{
    arrivalOrder.unlink (note);
    pitchOrder.unlink (note);

    Flags sounding {};
    // Collects this queue's voices of the note whose key is still held, across all layers and from
    // any press.
    voicesMatch (&sounding, nullptr, 0, &queue, note, anyLayer, 1, anyToken);

    VoiceList list;
    for (int v = 0; v < numVoices; ++v)
        if (sounding[static_cast<std::size_t> (v)])
            list.indices[static_cast<std::size_t> (list.count++)] = v;

    // A held note that lost its voices may take these over before they are released.
    for (int round = 0; round < maxHandBacks && allocate (queue, layer, -1, list); ++round) {}

    releaseAll (list);
}

void VoiceAllocator::start (NoteQueue& queue, int layer, int note) noexcept
{
    arrivalOrder.unlink (note);
    arrivalOrder.append (note);

    // Keeps pitchOrder ascending: the note goes before the first held note above it, so equal
    // notes cannot occur because of the contains check.
    if (! pitchOrder.contains (note))
    {
        int successor = pitchOrder.head();
        while (successor != HeldNoteList::none && successor <= note)
            successor = pitchOrder.next (successor);

        pitchOrder.insertBefore (note, successor);
    }

    // A fresh token per press lets voices of an earlier press of the same key be told apart from
    // this one.
    noteRecords[static_cast<std::size_t> (note)] = { &queue, nextTimeToken++ };

    // Each success may have taken voices from a note that now has none, which
    // may in turn find voices elsewhere.
    VoiceList list;
    if (allocate (queue, layer, note, list))
        for (int round = 0; round < maxHandBacks && allocate (queue, layer, -1, list); ++round) {}

    releaseAll (list);
}

void VoiceAllocator::releaseAll (const VoiceList& list) noexcept
{
    for (int i = 0; i < list.count; ++i)
        voices[static_cast<std::size_t> (list.indices[static_cast<std::size_t> (i)])]->noteOff();
}

//==============================================================================
bool VoiceAllocator::allocate (NoteQueue& queue, int layer, int note, VoiceList& list) noexcept
{
    // Fails without touching anything when the unison count cannot fit within either limit; for
    // example unison 4 with layerPolyphony 2.
    const int unison = unisonVoices;
    if (unison < 1 || unison > layerPolyphony || unison > polyphony)
        return false;

    if (note < 0)
        note = findNoteToGiveVoices (queue);

    if (! NoteQueue::isValidNote (note))
        return false;

    // states is scratch only; if any later step fails, returning false discards it and no voice
    // changes.
    States states;
    states.fill (untouched);
    for (int i = 0; i < list.count; ++i)
        states[static_cast<std::size_t> (list.indices[static_cast<std::size_t> (i)])] = toRelease;

    // Make room within the layer's limit, then within the total limit.
    if (! stealForLimit (queue, states, layer, layerPolyphony, note)
        || ! stealForLimit (queue, states, anyLayer, polyphony, note))
        return false;

    int assignedCount = takeFreeVoices (queue, states, layer);
    takeReleasedVoices (queue, states, note, assignedCount);
    if (! takeLowerRankedVoices (queue, states, note, assignedCount))
        return false;

    startAssignedVoices (queue, states, layer, note, list);
    return true;
}

// Returns -1 when no voice is busy at all, which skips the walk over held notes.
int VoiceAllocator::findNoteToGiveVoices (const NoteQueue& queue) const noexcept
{
    // With no voice busy, no held note can have lost its voices.
    if (voicesMatch (nullptr, nullptr, 0, nullptr, anyNote, anyLayer, anyGate, anyToken) == 0)
        return -1;

    return findVoicelessHeldNote (queue);
}

int VoiceAllocator::takeFreeVoices (const NoteQueue& queue, States& states, int layer) const noexcept
{
    // As many as the layer limit allows.
    const int busy = voicesMatch (nullptr, nullptr, 0, &queue, anyNote, layer, anyGate, anyToken);
    // Stolen voices are still busy here, so with layerPolyphony 4, 3 busy and unison 2 it takes 1
    // free voice, and the rest must come from the later passes.
    const int wanted = std::min (layerPolyphony - busy, unisonVoices);
    int assignedCount = 0;

    for (int v = 0; v < numVoices && assignedCount < wanted; ++v)
    {
        auto& state = states[static_cast<std::size_t> (v)];
        if (voices[static_cast<std::size_t> (v)]->isFree() && state != assigned)
        {
            state = assigned;
            ++assignedCount;
        }
    }

    return assignedCount;
}

// A released voice's whole group goes at once, and the voices of that group beyond the unison
// count become toRelease.
void VoiceAllocator::takeReleasedVoices (const NoteQueue& queue, States& states, int note, int& assignedCount) const noexcept
{
    // Voices whose keys are up (or that are being taken anyway), whatever their rank.
    while (assignedCount < unisonVoices)
    {
        Flags candidates {};
        // Gate 0 here includes voices marked toRelease, because voicesMatch treats them as
        // released.
        voicesMatch (&candidates, &states, untouched | toRelease, &queue, anyNote, anyLayer, 0, anyToken);

        std::uint64_t token = 0;
        const int victim = nextNoteToSteal (token, candidates, states, note, true);
        const int before = assignedCount;
        if (victim >= 0)
            takeGroup (states, queue, victim, 0, token, assignedCount);

        // Stops when no candidate is left or a group gave nothing, so the loop cannot spin.
        if (victim < 0 || assignedCount == before)
            break;
    }
}

bool VoiceAllocator::takeLowerRankedVoices (const NoteQueue& queue, States& states, int note, int& assignedCount) const noexcept
{
    // Sounding notes that rank below `note`; false when too few do.
    while (assignedCount < unisonVoices)
    {
        Flags candidates {};
        voicesMatch (&candidates, &states, untouched | toRelease, &queue, anyNote, anyLayer, anyGate, anyToken);

        std::uint64_t token = 0;
        // Non-strict: only a note ranking below `note` under the current priority qualifies, so a
        // new note never steals from a better one.
        const int victim = nextNoteToSteal (token, candidates, states, note, false);
        if (victim < 0)
            return false;

        const int before = assignedCount;
        takeGroup (states, queue, victim, anyGate, token, assignedCount);
        if (assignedCount == before)
            return false;
    }

    return true;
}

// Unison index 2k + 1 - n spreads n voices symmetrically; n = 3 gives -2, 0, 2. list ends holding
// exactly the toRelease voices.
void VoiceAllocator::startAssignedVoices (NoteQueue& queue, const States& states, int layer, int note, VoiceList& list) noexcept
{
    const int velocity = queue.getKeyState (note).velocity;
    const auto timeToken = noteRecords[static_cast<std::size_t> (note)].timeToken;
    list.count = 0;
    int k = 0;

    for (int v = 0; v < numVoices; ++v)
    {
        const auto state = states[static_cast<std::size_t> (v)];
        if (state == toRelease)
            list.indices[static_cast<std::size_t> (list.count++)] = v;
        else if (state == assigned)
            voices[static_cast<std::size_t> (v)]->noteOn (static_cast<char> (note), static_cast<char> (velocity),
                                                          static_cast<char> (2 * k++ + 1 - unisonVoices),
                                                          static_cast<char> (layer), &queue, timeToken);
    }
}

// Walks in priority order: newest arrival first for lastNote, highest first for highNote, lowest
// first for lowNote. It returns the first held note of this queue that has no busy voice carrying
// its current token.
int VoiceAllocator::findVoicelessHeldNote (const NoteQueue& queue) const noexcept
{
    const bool walkPitch = priority != Priority::lastNote;
    const bool forward = priority == Priority::lowNote;
    const auto& order = walkPitch ? pitchOrder : arrivalOrder;

    for (int n = forward ? order.head() : order.tail(); n != HeldNoteList::none;
         n = forward ? order.next (n) : order.previous (n))
    {
        // A key let go in this block (or by all sound off) is released among
        // this block's events: handing it a voice now would start it again.
        const auto& record = noteRecords[static_cast<std::size_t> (n)];
        if (record.origin != &queue || queue.getKeyState (n).gate == 0)
            continue;

        if (voicesMatch (nullptr, nullptr, 0, &queue, n, anyLayer, anyGate, record.timeToken) == 0)
            return n;
    }

    return -1;
}

// Counts only untouched voices with a held gate; released voices do not count against the limit.
// Example: limit 8, 7 active and unison 2 means one over, so one note's whole group is marked
// toRelease.
bool VoiceAllocator::stealForLimit (NoteQueue& queue, States& states, int layer, int limit, int recordNote) const noexcept
{
    Flags active {};
    int activeCount = voicesMatch (&active, &states, untouched, &queue, anyNote, layer, 1, anyToken);

    while (activeCount + unisonVoices - limit > 0)
    {
        std::uint64_t token = 0;
        const int victim = nextNoteToSteal (token, active, states, recordNote, false);
        if (victim < 0)
            return false; // nothing ranks below the target: it cannot be played now

        Flags group {};
        // Takes every held voice of the victim's press, in any layer, so unison groups are stolen
        // as a whole.
        const int taken = voicesMatch (&group, &states, untouched, &queue, victim, anyLayer, 1, token);
        if (taken == 0)
            return false;

        for (std::size_t v = 0; v < group.size(); ++v)
        {
            if (group[v])
            {
                states[v] = toRelease;
                active[v] = false;
            }
        }

        activeCount -= taken;
    }

    return true;
}

// Voices are assigned until assignedCount reaches unisonVoices, and the remaining voices of the
// group are marked toRelease so that they are released.
void VoiceAllocator::takeGroup (States& states, const NoteQueue& queue, int note, int gate,
                                std::uint64_t timeToken, int& assignedCount) const noexcept
{
    Flags group {};
    voicesMatch (&group, &states, untouched | toRelease, &queue, note, anyLayer, gate, timeToken);

    for (std::size_t v = 0; v < group.size(); ++v)
        if (group[v])
            states[v] = assignedCount < unisonVoices ? (++assignedCount, assigned) : toRelease;
}

//==============================================================================
int VoiceAllocator::voicesMatch (Flags* out, const States* states, int mask, const NoteQueue* origin,
                                 int note, int layer, int gate, std::uint64_t timeToken) const noexcept
{
    // A voice matches only if it is busy and passes every filter not set to its any-value. When
    // states is given, the voice's state must be in mask and not assigned, and a toRelease voice
    // counts as gate 0.
    int matches = 0;

    for (int v = 0; v < numVoices; ++v)
    {
        const auto index = static_cast<std::size_t> (v);
        const Voice& voice = *voices[index];
        int voiceGate = voice.getGate();
        bool match = true;

        if (states != nullptr)
        {
            const auto state = (*states)[index];
            match = (state & mask) != 0 && state != assigned;
            if (state == toRelease)
                voiceGate = 0;
        }

        match = match && ! voice.isFree()
             && (origin == nullptr || voice.getOrigin() == origin)
             && (note == anyNote || voice.getNote() == note)
             && (layer == anyLayer || voice.getLayer() == layer)
             && (gate == anyGate || voiceGate == gate)
             && (timeToken == anyToken || voice.getTimeToken() == timeToken);

        if (out != nullptr)
            (*out)[index] = match;

        matches += match ? 1 : 0;
    }

    return matches;
}

// Answers whether voice is a better steal than the current best: the higher note under low-note
// priority, the lower note under high-note priority, otherwise the older token.
bool VoiceAllocator::isBetter (const Voice& voice, int bestNote, std::uint64_t bestToken) const noexcept
{
    // clang-format off
    switch (priority)
    {
        case Priority::lowNote:  return voice.getNote() > bestNote;
        case Priority::highNote: return voice.getNote() < bestNote;
        case Priority::lastNote: break;
    }
    // clang-format on

    return voice.getTimeToken() < bestToken;
}

int VoiceAllocator::nextNoteToSteal (std::uint64_t& timeToken, const Flags& candidates, const States& states,
                                     int noteIndex, bool strict) const noexcept
{
    const auto& reference = noteRecords[static_cast<std::size_t> (noteIndex)];
    // The search starts with the reference note as its best, so without strict only voices ranking
    // below it can win; ties never replace it.
    int bestNote = noteIndex;
    std::uint64_t bestToken = reference.timeToken;
    bool taken = false;

    for (int v = 0; v < numVoices; ++v)
    {
        const auto index = static_cast<std::size_t> (v);
        const Voice& voice = *voices[index];

        if (! candidates[index] || voice.isFree() || voice.getOrigin() != reference.origin)
            continue;

        // In strict mode only voices already released or marked toRelease qualify.
        if (strict && ! (states[index] == toRelease || voice.getGate() == 0))
            continue;

        // In strict mode the first eligible voice wins whatever its rank, and later ones replace
        // it only if they are better.
        if ((strict && ! taken) || isBetter (voice, bestNote, bestToken))
        {
            bestNote = voice.getNote();
            bestToken = voice.getTimeToken();
            taken = true;
        }
    }

    if (! taken)
        return -1;

    // The winner's token comes back with its note so that callers can match just that press's
    // voices.
    timeToken = bestToken;
    return bestNote;
}
