#include "platform/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::atomicfile
{
namespace
{
const juce::String temporaryMarker { ".tmp-" };
constexpr int hexDigits = 8;

juce::Result failure (const juce::File& target, const juce::String& why)
{
    // Only a file that was there before can have been kept.
    return juce::Result::fail ("Could not save \"" + target.getFullPathName() + "\": " + why + "."
                               + (target.exists() ? " The previous file was kept." : ""));
}

/** As many symbolic links as the kernel follows for one path. */
constexpr int maxLinksFollowed = 40;

/** Opens a new temporary file beside `target`, never an existing one. */
int createTemporary (const juce::File& target, juce::File& temporary)
{
    auto& random = juce::Random::getSystemRandom();

    for (int attempt = 0; attempt < 16; ++attempt)
    {
        const auto suffix = juce::String::toHexString (random.nextInt()).paddedLeft ('0', hexDigits);
        temporary = target.getSiblingFile ("." + target.getFileName() + temporaryMarker + suffix);

        const auto fd = ::open (temporary.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);

        if (fd >= 0 || errno != EEXIST)
            return fd;
    }

    errno = EEXIST;
    return -1;
}

/** Writes all `numBytes` or fails: a write that takes fewer bytes is
    retried for the rest, which then reports why the disk took no more. */
int writeAll (int fd, const char* data, size_t numBytes)
{
    while (numBytes > 0)
    {
        const auto written = ::write (fd, data, numBytes);

        if (written < 0)
        {
            if (errno == EINTR)
                continue;

            return errno;
        }

        if (written == 0)
            return ENOSPC;

        data += written;
        numBytes -= static_cast<size_t> (written);
    }

    return 0;
}
}

juce::String systemReason (int error)
{
    if (error == ENOSPC || error == EDQUOT || error == EFBIG)
        return "the disk is full";

    const juce::String words (std::strerror (error));
    return words.substring (0, 1).toLowerCase() + words.substring (1);
}

std::optional<juce::File> fileReplaced (const juce::File& target, Links links)
{
    // A link that is followed (a list kept in a synced folder, say) stays a
    // link, and its target gets the new content.
    auto file = target;

    if (links == Links::replace)
        return file;

    for (int followed = 0; file.isSymbolicLink(); ++followed)
    {
        if (followed == maxLinksFollowed)
            return std::nullopt;

        file = file.getLinkedTarget();
    }

    return file;
}

juce::Result replaceWith (const juce::File& target, const void* data, size_t numBytes, Links links)
{
    const auto replaced = fileReplaced (target, links);

    if (! replaced.has_value())
        return failure (target, "its symbolic links lead round in a circle");

    const auto& file = *replaced;

    if (! file.getParentDirectory().isDirectory())
        return failure (target, "its folder does not exist");

    if (file.getFileName().getNumBytesAsUTF8() > static_cast<size_t> (maxTargetNameBytes))
        return failure (target, "the name is too long");

    juce::File temporary;
    const auto fd = createTemporary (file, temporary);

    if (fd < 0)
        return failure (target, systemReason (errno));

    auto error = writeAll (fd, static_cast<const char*> (data), numBytes);

    // The data must be on the disk before the rename makes it the target:
    // some file systems report a full disk only here or at close.
    if (error == 0 && ::fsync (fd) != 0)
        error = errno;

    if (::close (fd) != 0 && error == 0)
        error = errno;

    if (error == 0 && temporary.getSize() != static_cast<juce::int64> (numBytes))
        error = ENOSPC;

    if (error == 0 && std::rename (temporary.getFullPathName().toRawUTF8(), file.getFullPathName().toRawUTF8()) != 0)
        error = errno;

    if (error != 0)
    {
        temporary.deleteFile();
        return failure (target, systemReason (error));
    }

    return juce::Result::ok();
}

juce::Result replaceWithText (const juce::File& target, const juce::String& text, Links links)
{
    return replaceWith (target, text.toRawUTF8(), text.getNumBytesAsUTF8(), links);
}

bool isLeftoverTemporary (const juce::File& file)
{
    const auto name = file.getFileName();
    const auto marker = name.lastIndexOf (temporaryMarker);

    if (! name.startsWithChar ('.') || marker < 2)
        return false;

    const auto suffix = name.substring (marker + temporaryMarker.length());
    return suffix.length() == hexDigits && suffix.containsOnly ("0123456789abcdef");
}

int removeLeftoverTemporaries (const juce::File& folder)
{
    int removed = 0;

    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, ".*", juce::File::FollowSymlinks::no))
        if (isLeftoverTemporary (file) && ! file.isSymbolicLink() && file.deleteFile())
            ++removed;

    return removed;
}
}
