// jack_record <client> <out.wav> <seconds> [<seconds-after-heard>]: records
// what the JACK client <client> plays (its audio output ports, at most two, in
// port order) into a 32-bit float WAV file, as a second JACK client of the
// same server would hear it. Waits up to 10 s for the client's ports; prints
// one line "recording at <rate> Hz" once connected and recording (within
// 10 s), "heard at <seconds> s" each time the recording holds sound after
// silence (or from its start), "heard for <seconds-after-heard> s" once it
// holds that much more than where it was first heard, and "silent again at
// <seconds> s" each time, after sound, 0.1 s of it hold nothing above
// -60 dBFS, and "recorded <n> s so far" each time it holds another whole
// second; stops after <seconds> or at SIGTERM/SIGINT, keeping what it has,
// and ends with "<n> places marked where the take may not run on as played
// (<out.wav>.seams)" and "recorded <frames> frames of <channels> channels;
// <n> JACK xruns while recording". Beside the take it writes <out.wav>.seams,
// one line "<sample> gap|xrun <n>" for each cycle that came after cycles the
// server ran without the recorder or after JACK reported an xrun: the places
// a busy server may have broken the take (see writeSeams). Each "heard at"
// and "silent again at" line ends with "(clock <microseconds> us)": the wall
// clock (microseconds since the epoch, as bash's EPOCHREALTIME without its
// point) when the cycle holding that sample reached the recorder, so that a
// caller can tell how long after it played a note the note was heard. Uses $JACK_DEFAULT_SERVER, never
// starts a server.
#include <juce_audio_formats/juce_audio_formats.h>

#include <jack/jack.h>

#include <atomic>
#include <cmath>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>
#include <vector>

namespace
{
std::atomic<bool> stopRequested { false };

extern "C" void requestStop (int) { stopRequested = true; }

/** Microseconds since the epoch on the wall clock (the clock bash's
    EPOCHREALTIME reads). clock_gettime neither blocks nor allocates. */
long long wallClockMicroseconds()
{
    timespec now {};
    clock_gettime (CLOCK_REALTIME, &now);
    return static_cast<long long> (now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

/** Where a cycle's samples start in the take, when the cycle ran, the
    server's frame time at its start, and the JACK xruns reported by then. */
struct Cycle
{
    std::size_t start = 0;
    long long clock = 0;
    jack_nframes_t frameTime = 0, frames = 0;
    int xruns = 0;
};

/** What the JACK process thread fills: preallocated, so the callback only
    copies samples, notes when each cycle ran and publishes how much it has
    written. The xrun callback (JACK's notification thread) counts. */
struct Take
{
    jack_client_t* client = nullptr;
    jack_port_t* inputs[2] {};
    int channels = 0;
    std::vector<float> samples[2];
    std::vector<Cycle> cycles;
    std::atomic<bool> armed { false };
    std::atomic<std::size_t> written { 0 }, cyclesWritten { 0 };
    std::atomic<int> xruns { 0 };

    /** The wall clock when the cycle holding sample `index` ran; `cursor`
        keeps the place between calls for samples in rising order. */
    long long clockAt (std::size_t index, std::size_t& cursor) const
    {
        const auto known = cyclesWritten.load (std::memory_order_acquire);
        while (cursor + 1 < known && cycles[cursor + 1].start <= index)
            ++cursor;
        return known > 0 ? cycles[cursor].clock : 0;
    }
};

extern "C" int process (jack_nframes_t frames, void* arg)
{
    auto& take = *static_cast<Take*> (arg);

    if (! take.armed.load (std::memory_order_acquire))
        return 0;

    const auto start = take.written.load (std::memory_order_relaxed);
    const auto count = std::min<std::size_t> (frames, take.samples[0].size() - start);
    const auto cycle = take.cyclesWritten.load (std::memory_order_relaxed);

    if (count > 0 && cycle < take.cycles.size())
    {
        take.cycles[cycle] = { start, wallClockMicroseconds(), jack_last_frame_time (take.client),
                               static_cast<jack_nframes_t> (count), take.xruns.load (std::memory_order_relaxed) };
        take.cyclesWritten.store (cycle + 1, std::memory_order_release);
    }

    for (int c = 0; c < take.channels; ++c)
    {
        const auto* in = static_cast<const float*> (jack_port_get_buffer (take.inputs[c], frames));
        std::copy (in, in + count, take.samples[c].begin() + static_cast<std::ptrdiff_t> (start));
    }

    take.written.store (start + count, std::memory_order_release);
    return 0;
}

extern "C" int countXrun (void* arg)
{
    static_cast<Take*> (arg)->xruns.fetch_add (1, std::memory_order_relaxed);
    return 0;
}

/** The audio output ports of `client`, in JACK's order (out_1 before out_2). */
std::vector<std::string> outputPortsOf (jack_client_t* jack, const std::string& client)
{
    std::vector<std::string> names;
    const std::string pattern = "^" + client + ":";

    if (const char** ports = jack_get_ports (jack, pattern.c_str(), JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput))
    {
        for (auto** p = ports; *p != nullptr; ++p)
            names.emplace_back (*p);
        jack_free (ports);
    }

    return names;
}

/** Where the take may not run on as the program played it: each cycle
    whose frame time is not where the cycle before ended (the server ran
    cycles the recorder did not get, "gap <frames>"), and each cycle by
    which JACK had reported another xrun ("xrun <count>": the client that
    plays may have missed a cycle the recorder got, so that a cycle it wrote
    before is heard again or a cycle is lost; JACK reports it a little
    after). One line "<sample> gap|xrun <n>" each, in the take's order.
    Returns how many lines it wrote, or -1 when the file cannot be written. */
int writeSeams (const juce::File& file, const Take& take)
{
    juce::String lines;
    int seams = 0;
    const auto cycles = take.cyclesWritten.load (std::memory_order_acquire);

    for (std::size_t i = 1; i < cycles; ++i)
    {
        const auto& before = take.cycles[i - 1];
        const auto& cycle = take.cycles[i];
        const auto lost = static_cast<jack_nframes_t> (cycle.frameTime - (before.frameTime + before.frames));

        if (lost != 0)
        {
            lines << static_cast<juce::int64> (cycle.start) << " gap " << static_cast<int> (lost) << "\n";
            ++seams;
        }
        if (cycle.xruns != before.xruns)
        {
            lines << static_cast<juce::int64> (cycle.start) << " xrun " << (cycle.xruns - before.xruns) << "\n";
            ++seams;
        }
    }

    return file.replaceWithText (lines) ? seams : -1;
}

bool writeWav (const char* path, const Take& take, double rate)
{
    const juce::File file (juce::File::getCurrentWorkingDirectory().getChildFile (path));
    file.deleteFile();
    std::unique_ptr<juce::OutputStream> out = std::make_unique<juce::FileOutputStream> (file);

    if (! static_cast<juce::FileOutputStream&> (*out).openedOk())
        return false;

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (out.get(), rate, static_cast<unsigned> (take.channels),
                                                                          32, {}, 0));
    if (writer == nullptr)
        return false;

    out.release(); // the writer owns the stream now
    const float* channels[2] = { take.samples[0].data(), take.samples[1].data() };
    return writer->writeFromFloatArrays (channels, take.channels, static_cast<int> (take.written.load()));
}
} // namespace

int main (int argc, char** argv)
{
    if ((argc != 4 && argc != 5) || std::atof (argv[3]) <= 0.0)
    {
        std::fprintf (stderr, "usage: jack_record <client> <out.wav> <seconds> [<seconds-after-heard>]\n");
        return 2;
    }

    const std::string client = argv[1];
    jack_status_t status {};
    jack_client_t* jack = jack_client_open ("velmora-recorder", JackNoStartServer, &status);

    if (jack == nullptr)
    {
        std::fprintf (stderr, "jack_record: no JACK server to record from (status 0x%x)\n", static_cast<unsigned> (status));
        return 1;
    }

    Take take;
    take.client = jack;
    const auto rate = static_cast<double> (jack_get_sample_rate (jack));
    const auto frames = static_cast<std::size_t> (std::atof (argv[3]) * rate);

    for (auto& channel : take.samples)
        channel.assign (frames, 0.0f);
    // A place for every cycle of the shortest period JACK offers.
    take.cycles.resize (frames / 16 + 1);

    for (int c = 0; c < 2; ++c)
        take.inputs[c] = jack_port_register (jack, c == 0 ? "in_1" : "in_2", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);

    jack_set_process_callback (jack, process, &take);
    jack_set_xrun_callback (jack, countXrun, &take);

    if (take.inputs[0] == nullptr || take.inputs[1] == nullptr || jack_activate (jack) != 0)
    {
        std::fprintf (stderr, "jack_record: cannot register or activate the recording ports\n");
        jack_client_close (jack);
        return 1;
    }

    std::vector<std::string> sources;
    for (int i = 0; i < 200 && sources.empty(); ++i)
    {
        sources = outputPortsOf (jack, client);
        if (sources.empty())
            std::this_thread::sleep_for (std::chrono::milliseconds (50));
    }

    if (sources.empty())
    {
        std::fprintf (stderr, "jack_record: the client \"%s\" has no output ports\n", client.c_str());
        jack_client_close (jack);
        return 1;
    }

    take.channels = static_cast<int> (std::min<std::size_t> (2, sources.size()));
    for (int c = 0; c < take.channels; ++c)
        if (jack_connect (jack, sources[static_cast<std::size_t> (c)].c_str(), jack_port_name (take.inputs[c])) != 0)
        {
            std::fprintf (stderr, "jack_record: cannot connect %s\n", sources[static_cast<std::size_t> (c)].c_str());
            jack_client_close (jack);
            return 1;
        }

    std::signal (SIGTERM, requestStop);
    std::signal (SIGINT, requestStop);
    // On a busy machine the server may run many cycles before the new
    // client's process thread first gets to run, and what plays meanwhile is
    // not recorded: a caller told to play now would lose its first notes. So
    // the line comes once the recording holds its first 50 ms.
    take.armed.store (true, std::memory_order_release);
    const auto firstFrames = std::min (frames, static_cast<std::size_t> (0.05 * rate));
    for (int i = 0; i < 2000 && take.written.load (std::memory_order_acquire) < firstFrames; ++i)
        std::this_thread::sleep_for (std::chrono::milliseconds (5));

    if (take.written.load (std::memory_order_acquire) < firstFrames)
    {
        std::fprintf (stderr, "jack_record: the server did not run the recorder within 10 s\n");
        jack_client_close (jack);
        return 1;
    }

    std::printf ("recording at %.0f Hz\n", rate);
    std::fflush (stdout);

    // Says when the recording holds sound (above -60 dBFS), once it holds
    // <seconds-after-heard> of recording from where it was first heard, and
    // when the sound has ended: the time of the recording, which falls behind
    // the clock's when the server skips cycles on a busy machine. A caller
    // holds a key that long, and after letting it go waits for the silence: a
    // note that never ends there is a stuck one. A caller playing notes one
    // after the other waits for each one's silence before the next. Each
    // whole second it holds is said too: a caller's deadlines count the
    // recording, as a busy server may run no cycle for seconds on end (ten
    // have been seen), playing nothing meanwhile.
    const auto framesAfterHeard = argc == 5 ? static_cast<std::size_t> (std::atof (argv[4]) * rate) : 0;
    const auto silenceFrames = static_cast<std::size_t> (0.1 * rate);
    const auto framesPerSecond = static_cast<std::size_t> (rate);
    std::size_t scanned = 0, heardAt = 0, lastSound = 0, cycle = 0, secondsSaid = 0;
    bool heard = false, sounding = false, heldLongEnough = false;

    while (! stopRequested && take.written.load (std::memory_order_acquire) < frames)
    {
        const auto written = take.written.load (std::memory_order_acquire);

        for (; scanned < written; ++scanned)
        {
            bool sounds = false;
            for (int c = 0; c < take.channels; ++c)
                sounds = sounds || std::abs (take.samples[c][scanned]) > 1.0e-3f;

            if (sounds)
            {
                lastSound = scanned;

                if (! heard)
                {
                    heard = true;
                    heardAt = scanned;
                }

                if (! sounding)
                {
                    sounding = true;
                    std::printf ("heard at %.3f s (clock %lld us)\n", static_cast<double> (scanned) / rate,
                                 take.clockAt (scanned, cycle));
                    std::fflush (stdout);
                }
            }
            else if (sounding && scanned >= lastSound + silenceFrames)
            {
                sounding = false;
                std::printf ("silent again at %.3f s (clock %lld us)\n", static_cast<double> (scanned) / rate,
                             take.clockAt (scanned, cycle));
                std::fflush (stdout);
            }
        }

        if (heard && framesAfterHeard > 0 && ! heldLongEnough && written >= heardAt + framesAfterHeard)
        {
            heldLongEnough = true;
            std::printf ("heard for %s s\n", argv[4]);
            std::fflush (stdout);
        }

        while ((secondsSaid + 1) * framesPerSecond <= written)
        {
            std::printf ("recorded %zu s so far\n", ++secondsSaid);
            std::fflush (stdout);
        }

        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    }

    jack_deactivate (jack);
    jack_client_close (jack);

    if (! writeWav (argv[2], take, rate))
    {
        std::fprintf (stderr, "jack_record: cannot write %s\n", argv[2]);
        return 1;
    }

    const auto wav = juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]);
    const auto seams = writeSeams (juce::File (wav.getFullPathName() + ".seams"), take);
    if (seams < 0)
    {
        std::fprintf (stderr, "jack_record: cannot write the seams beside %s\n", argv[2]);
        return 1;
    }
    std::printf ("%d places marked where the take may not run on as played (%s.seams)\n", seams, argv[2]);
    std::printf ("recorded %zu frames of %d channels; %d JACK xruns while recording\n", take.written.load(), take.channels,
                 take.xruns.load());
    return 0;
}
