// libtest_midi_sources.so: MIDI sources a test controls, for a program started
// with it in LD_PRELOAD. This machine has no ALSA sequencer, and the
// framework finds MIDI inputs on Linux only there; the library takes the
// place of the sequencer calls the framework's MIDI input makes.
//
// The sources live in the folder $TEST_MIDI_SOURCES:
//   <folder>/<name>     a file whose presence offers the source <name>; remove
//                       it and the source is gone, create it again and it is
//                       back (with the same identifier). Raw MIDI bytes
//                       appended to it are what the source plays; the program
//                       hears those appended while it has the source open,
//                       as it would hear a keyboard.
//   <folder>/.events    lines the library appends: "open <name>" once the
//                       program listens to the source, "close <name>" once it
//                       stops listening.
// Names starting with a dot are not sources. A source's identifier is
// "<client>-0", its client number (16 to 127) taken from its name, so that
// it stays the same across withdrawals and program starts; two names that
// meet on one number share it in the order of their names.
//
// Only what the framework's MIDI input needs is here: one sequencer handle
// at a time, input ports connected to sources, and the events of each
// connected source read whole message by message (running status and
// real-time bytes amid a message are undone, a system-exclusive message
// comes whole). No source takes MIDI, so the program lists no MIDI output.
// Every call takes one lock: the program's message thread scans and
// connects while its MIDI input thread reads.
#include <alsa/asoundlib.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

struct _snd_seq_system_info
{
    int clients;
};

struct _snd_seq_client_info
{
    int client;
    int ports;
};

struct _snd_seq_port_info
{
    int client;
    int port;
    unsigned int capability;
    char name[64];
};

struct snd_midi_event
{
    int unused;
};

namespace
{
constexpr int programClient = 128, firstSourceClient = 16, lastSourceClient = 127;

/** Splits one source's byte stream into whole messages. */
class MessageSplitter
{
public:
    template <typename Emit>
    void push (std::uint8_t byte, Emit&& emit)
    {
        if (byte >= 0xf8) // real time: passes at once, even amid another message
        {
            emit (std::vector<std::uint8_t> { byte });
            return;
        }

        if (byte == 0xf7 && inSysex)
        {
            pending.push_back (byte);
            emit (pending);
            reset();
            return;
        }

        if (byte >= 0x80)
        {
            reset();
            status = byte < 0xf0 ? byte : 0; // system common ends running status
            inSysex = byte == 0xf0;
            pending = { byte };
            needed = lengthOf (byte);
        }
        else if (inSysex)
        {
            pending.push_back (byte);
            return;
        }
        else if (pending.empty())
        {
            if (status == 0)
                return; // a data byte of no message
            pending = { status, byte };
            needed = lengthOf (status);
        }
        else
        {
            pending.push_back (byte);
        }

        if (! inSysex && (int) pending.size() >= needed)
        {
            emit (pending);
            pending.clear();
        }
    }

private:
    static int lengthOf (std::uint8_t status)
    {
        switch (status & 0xf0)
        {
            case 0xc0:
            case 0xd0:
                return 2;
            case 0xf0:
                return status == 0xf1 || status == 0xf3 ? 2 : (status == 0xf2 ? 3 : 1);
            default:
                return 3;
        }
    }

    void reset()
    {
        pending.clear();
        inSysex = false;
    }

    std::vector<std::uint8_t> pending;
    std::uint8_t status = 0;
    int needed = 0;
    bool inSysex = false;
};

/** A port of the program, connected to a source or not. */
struct Port
{
    std::string name;
    std::string source;
    int file = -1;
    ino_t inode = 0;
    MessageSplitter splitter;
};

struct Message
{
    int port;
    std::vector<std::uint8_t> bytes;
};

std::mutex lock;

std::string folder()
{
    const char* path = std::getenv ("TEST_MIDI_SOURCES");
    return path != nullptr ? path : "";
}

void note (const std::string& line)
{
    const auto path = folder() + "/.events";

    if (FILE* events = std::fopen (path.c_str(), "a"))
    {
        std::fprintf (events, "%s\n", line.c_str());
        std::fclose (events);
    }
}

/** The sources offered now, by client number. */
std::map<int, std::string> offeredSources()
{
    std::vector<std::string> names;

    if (DIR* dir = opendir (folder().c_str()))
    {
        while (const dirent* entry = readdir (dir))
            if (entry->d_name[0] != '.')
                names.emplace_back (entry->d_name);

        closedir (dir);
    }

    std::sort (names.begin(), names.end());
    std::map<int, std::string> sources;

    for (const auto& name : names)
    {
        std::uint32_t hash = 2166136261u;
        for (const unsigned char c : name)
            hash = (hash ^ c) * 16777619u;

        const int range = lastSourceClient - firstSourceClient + 1;
        int client = firstSourceClient + (int) (hash % (std::uint32_t) range);

        for (int tries = 0; tries < range && sources.count (client) != 0; ++tries)
            client = client == lastSourceClient ? firstSourceClient : client + 1;

        sources.emplace (client, name);
    }

    return sources;
}

/** The inode of the source's file now, or 0 when it is gone. */
ino_t inodeOf (const std::string& source)
{
    struct stat info
    {};
    return stat ((folder() + "/" + source).c_str(), &info) == 0 ? info.st_ino : 0;
}
}

struct _snd_seq
{
    int changes = -1; // inotify on the folder: the poll descriptor
    std::map<int, Port> ports;
    std::deque<Message> messages;
    snd_seq_event_t current {};
    std::vector<std::uint8_t> currentBytes;

    void disconnect (Port& port)
    {
        if (port.file < 0)
            return;

        close (port.file);
        port.file = -1;
        note ("close " + port.source);
        port.source.clear();
    }

    /** Everything the connected sources played since the last look; a
        source gone is disconnected after its last bytes. */
    void readSources()
    {
        alignas (inotify_event) std::uint8_t buffer[4096];

        // What woke the reader is read away; the files themselves say what is new.
        while (read (changes, buffer, sizeof (buffer)) > 0)
        {
        }

        for (auto& [id, port] : ports)
        {
            if (port.file < 0)
                continue;

            for (ssize_t got; (got = read (port.file, buffer, sizeof (buffer))) > 0;)
                for (ssize_t i = 0; i < got; ++i)
                    port.splitter.push (buffer[i], [this, portId = id] (const std::vector<std::uint8_t>& bytes) {
                        messages.push_back ({ portId, bytes });
                    });

            if (inodeOf (port.source) != port.inode)
                disconnect (port);
        }
    }
};

extern "C"
{
int snd_seq_open (snd_seq_t** handle, const char*, int, int)
{
    const std::lock_guard<std::mutex> guard (lock);
    *handle = nullptr;

    if (folder().empty())
        return -ENOENT;

    auto* seq = new _snd_seq();
    seq->changes = inotify_init1 (IN_NONBLOCK | IN_CLOEXEC);

    if (seq->changes < 0
        || inotify_add_watch (seq->changes, folder().c_str(), IN_MODIFY | IN_CREATE | IN_DELETE | IN_MOVED_TO | IN_MOVED_FROM) < 0)
    {
        if (seq->changes >= 0)
            close (seq->changes);
        delete seq;
        return -ENOENT;
    }

    *handle = seq;
    return 0;
}

int snd_seq_close (snd_seq_t* seq)
{
    const std::lock_guard<std::mutex> guard (lock);

    for (auto& [id, port] : seq->ports)
        seq->disconnect (port);

    close (seq->changes);
    delete seq;
    return 0;
}

int snd_seq_nonblock (snd_seq_t*, int) { return 0; }
int snd_seq_set_client_name (snd_seq_t*, const char*) { return 0; }
int snd_seq_client_id (snd_seq_t*) { return programClient; }

int snd_seq_poll_descriptors_count (snd_seq_t*, short) { return 1; }

int snd_seq_poll_descriptors (snd_seq_t* seq, struct pollfd* descriptors, unsigned int space, short events)
{
    if (space < 1)
        return 0;

    descriptors[0] = { seq->changes, events, 0 };
    return 1;
}

size_t snd_seq_system_info_sizeof() { return sizeof (_snd_seq_system_info); }
size_t snd_seq_client_info_sizeof() { return sizeof (_snd_seq_client_info); }
size_t snd_seq_port_info_sizeof() { return sizeof (_snd_seq_port_info); }

int snd_seq_system_info (snd_seq_t*, snd_seq_system_info_t* info)
{
    const std::lock_guard<std::mutex> guard (lock);
    info->clients = (int) offeredSources().size();
    return 0;
}

int snd_seq_system_info_get_cur_clients (const snd_seq_system_info_t* info) { return info->clients; }

int snd_seq_query_next_client (snd_seq_t*, snd_seq_client_info_t* info)
{
    const std::lock_guard<std::mutex> guard (lock);
    const auto sources = offeredSources();
    const auto next = sources.upper_bound (info->client);

    if (next == sources.end())
        return -ENOENT;

    info->client = next->first;
    info->ports = 1;
    return 0;
}

int snd_seq_client_info_get_client (const snd_seq_client_info_t* info) { return info->client; }
int snd_seq_client_info_get_num_ports (const snd_seq_client_info_t* info) { return info->ports; }

void snd_seq_port_info_set_client (snd_seq_port_info_t* info, int client) { info->client = client; }
void snd_seq_port_info_set_port (snd_seq_port_info_t* info, int port) { info->port = port; }

int snd_seq_query_next_port (snd_seq_t*, snd_seq_port_info_t* info)
{
    const std::lock_guard<std::mutex> guard (lock);
    const auto sources = offeredSources();
    const auto source = sources.find (info->client);

    if (source == sources.end() || info->port >= 0)
        return -ENOENT;

    info->port = 0;
    info->capability = SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ;
    std::snprintf (info->name, sizeof (info->name), "%s", source->second.c_str());
    return 0;
}

int snd_seq_port_info_get_port (const snd_seq_port_info_t* info) { return info->port; }
const char* snd_seq_port_info_get_name (const snd_seq_port_info_t* info) { return info->name; }
unsigned int snd_seq_port_info_get_capability (const snd_seq_port_info_t* info) { return info->capability; }

int snd_seq_create_simple_port (snd_seq_t* seq, const char* name, unsigned int, unsigned int)
{
    const std::lock_guard<std::mutex> guard (lock);
    int id = 0;

    while (seq->ports.count (id) != 0)
        ++id;

    seq->ports[id].name = name;
    return id;
}

int snd_seq_delete_simple_port (snd_seq_t* seq, int portId)
{
    const std::lock_guard<std::mutex> guard (lock);
    const auto port = seq->ports.find (portId);

    if (port == seq->ports.end())
        return -ENOENT;

    seq->disconnect (port->second);
    seq->ports.erase (port);
    seq->messages.erase (std::remove_if (seq->messages.begin(), seq->messages.end(),
                                         [portId] (const Message& m) { return m.port == portId; }),
                         seq->messages.end());
    return 0;
}

int snd_seq_connect_from (snd_seq_t* seq, int portId, int sourceClient, int sourcePort)
{
    const std::lock_guard<std::mutex> guard (lock);
    const auto port = seq->ports.find (portId);
    const auto sources = offeredSources();
    const auto source = sources.find (sourceClient);

    if (port == seq->ports.end() || source == sources.end() || sourcePort != 0)
        return -ENOENT;

    seq->disconnect (port->second);

    const int file = open ((folder() + "/" + source->second).c_str(), O_RDONLY | O_CLOEXEC);

    if (file < 0)
        return -ENOENT;

    struct stat info
    {};
    fstat (file, &info);
    lseek (file, 0, SEEK_END);

    port->second.file = file;
    port->second.inode = info.st_ino;
    port->second.source = source->second;
    port->second.splitter = {};
    note ("open " + source->second);
    return 0;
}

int snd_seq_connect_to (snd_seq_t*, int, int, int) { return -ENOENT; }

int snd_seq_event_input (snd_seq_t* seq, snd_seq_event_t** event)
{
    const std::lock_guard<std::mutex> guard (lock);

    if (seq->messages.empty())
        seq->readSources();

    if (seq->messages.empty())
        return -EAGAIN;

    auto& message = seq->messages.front();
    seq->currentBytes = std::move (message.bytes);
    seq->current = {};
    seq->current.flags = SND_SEQ_EVENT_LENGTH_VARIABLE;
    seq->current.dest.client = programClient;
    seq->current.dest.port = (unsigned char) message.port;
    seq->current.data.ext.len = (unsigned int) seq->currentBytes.size();
    seq->current.data.ext.ptr = seq->currentBytes.data();
    seq->messages.pop_front();

    *event = &seq->current;
    return 1;
}

int snd_seq_event_input_pending (snd_seq_t* seq, int)
{
    const std::lock_guard<std::mutex> guard (lock);
    return (int) seq->messages.size();
}

int snd_seq_free_event (snd_seq_event_t*) { return 0; }
int snd_seq_event_output_direct (snd_seq_t*, snd_seq_event_t*) { return -ENOENT; }

int snd_midi_event_new (size_t, snd_midi_event_t** parser)
{
    *parser = new snd_midi_event {};
    return 0;
}

void snd_midi_event_free (snd_midi_event_t* parser) { delete parser; }
void snd_midi_event_reset_encode (snd_midi_event_t*) {}
void snd_midi_event_reset_decode (snd_midi_event_t*) {}
long snd_midi_event_encode (snd_midi_event_t*, const unsigned char*, long, snd_seq_event_t*) { return -ENOENT; }

long snd_midi_event_decode (snd_midi_event_t*, unsigned char* buffer, long space, const snd_seq_event_t* event)
{
    const auto length = (long) event->data.ext.len;

    if (length > space)
        return -ENOMEM;

    std::memcpy (buffer, event->data.ext.ptr, (size_t) length);
    return length;
}
}
