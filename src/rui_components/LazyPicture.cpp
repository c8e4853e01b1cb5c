#include "rui_components/LazyPicture.h"

#include "rui_components/DetachedThread.h"

#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <mutex>

namespace LazyPicture
{
namespace
{
/** Pixel data that makes its pixels on first use and then hands every
    request on to them. Size and format are known from the start. */
class LazyPixelData final : public juce::ImagePixelData
{
public:
    using Maker = std::function<juce::Image()>;

    LazyPixelData (juce::Image::PixelFormat format, int w, int h, Maker makePixels)
        : juce::ImagePixelData (format, w, h), maker (std::move (makePixels))
    {
    }

    std::unique_ptr<juce::LowLevelGraphicsContext> createLowLevelContext() override { return pixels().createLowLevelContext(); }

    Ptr clone() override { return pixels().clone(); }

    std::unique_ptr<juce::ImageType> createType() const override { return std::make_unique<juce::SoftwareImageType>(); }

    void initialiseBitmapData (juce::Image::BitmapData& data, int x, int y, juce::Image::BitmapData::ReadWriteMode mode) override
    {
        pixels().initialiseBitmapData (data, x, y, mode);
    }

    bool isMade() const
    {
        const std::lock_guard<std::mutex> hold (lock);
        return made.isValid();
    }

private:
    juce::ImagePixelData& pixels()
    {
        const std::lock_guard<std::mutex> hold (lock);

        if (! made.isValid())
        {
            auto picture = maker();
            maker = nullptr; // lets go of whatever the maker held (a source picture)

            // A file that turned out unreadable past its header, or decoded to
            // another layout, still gives pixels of the promised size and format.
            if (picture.isValid() && picture.getFormat() != pixelFormat)
                picture = picture.convertedToFormat (pixelFormat);

            if (! picture.isValid() || picture.getWidth() != width || picture.getHeight() != height)
                picture = juce::Image (pixelFormat, width, height, true, juce::SoftwareImageType());

            made = std::move (picture);
        }

        return *made.getPixelData();
    }

    mutable std::mutex lock;
    Maker maker;
    juce::Image made;
};

LazyPixelData* lazyDataOf (const juce::Image& picture)
{
    return dynamic_cast<LazyPixelData*> (picture.getPixelData());
}

juce::uint32 bigEndian32 (const juce::uint8* bytes)
{
    return ((juce::uint32) bytes[0] << 24) | ((juce::uint32) bytes[1] << 16) | ((juce::uint32) bytes[2] << 8) | (juce::uint32) bytes[3];
}

juce::Image fromCache (const juce::File& file)
{
    return juce::ImageCache::getFromHashCode (file.hashCode64());
}

struct PngHeader
{
    juce::Image::PixelFormat format {};
    int width = 0, height = 0;
};

juce::Image lazyPicture (const PngHeader& header, LazyPixelData::Maker maker)
{
    return juce::Image (new LazyPixelData (header.format, header.width, header.height, std::move (maker)));
}

/** readPngHeader for the PNG picture that `in` starts with. */
bool readHeader (juce::InputStream& in, juce::Image::PixelFormat& format, int& width, int& height)
{
    // Signature (8 bytes), then the IHDR chunk: length, type, width, height,
    // bit depth, colour type, ...
    juce::uint8 head[8 + 8 + 13] {};

    if (in.read (head, (int) sizeof (head)) != (int) sizeof (head))
        return false;

    static constexpr juce::uint8 signature[] { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };

    if (std::memcmp (head, signature, sizeof (signature)) != 0 || std::memcmp (head + 12, "IHDR", 4) != 0)
        return false;

    const auto w = bigEndian32 (head + 16);
    const auto h = bigEndian32 (head + 20);
    const auto colourType = head[25];

    if (w == 0 || h == 0 || w > 0x7fff || h > 0x7fff)
        return false;

    // The reader gives an alpha channel to pictures that have one (colour
    // types with bit 4) and to those with a transparent colour (a tRNS chunk
    // before the image data).
    auto alpha = (colourType & 4) != 0;

    if (! alpha && in.setPosition (8 + 8 + 13 + 4))
    {
        juce::uint8 chunk[8];

        while (in.read (chunk, 8) == 8)
        {
            if (std::memcmp (chunk + 4, "tRNS", 4) == 0)
                alpha = true;

            if (alpha || std::memcmp (chunk + 4, "IDAT", 4) == 0 || std::memcmp (chunk + 4, "IEND", 4) == 0)
                break;

            if (! in.setPosition (in.getPosition() + (juce::int64) bigEndian32 (chunk) + 4))
                break;
        }
    }

    format = alpha ? juce::Image::ARGB : juce::Image::RGB;
    width = (int) w;
    height = (int) h;
    return true;
}
} // namespace

bool readPngHeader (const juce::File& file, juce::Image::PixelFormat& format, int& width, int& height)
{
    juce::FileInputStream in (file);
    return in.openedOk() && readHeader (in, format, width, height);
}

juce::Image whenUsed (const juce::File& file, bool shared)
{
    if (auto cached = shared ? fromCache (file) : juce::Image(); cached.isValid())
        return cached;

    PngHeader header;

    if (! readPngHeader (file, header.format, header.width, header.height))
        return {};

    return lazyPicture (header, [file, shared] {
        return shared ? juce::ImageCache::getFromFile (file) : juce::ImageFileFormat::loadFrom (file);
    });
}

juce::Image whenUsed (const void* data, size_t size)
{
    // The key the framework's cache files an embedded picture under.
    if (auto cached = juce::ImageCache::getFromHashCode ((juce::int64) (juce::pointer_sized_int) data); cached.isValid())
        return cached;

    juce::MemoryInputStream in (data, size, false);
    PngHeader header;

    if (! readHeader (in, header.format, header.width, header.height))
        return {};

    return lazyPicture (header, [data, size] { return juce::ImageCache::getFromMemory (data, (int) size); });
}

juce::Image decodingInBackground (const juce::File& file)
{
    if (auto cached = fromCache (file); cached.isValid())
        return cached;

    PngHeader header;

    if (! readPngHeader (file, header.format, header.width, header.height))
        return {};

    // A packaged task on a thread of its own rather than std::async: the
    // future of std::async waits for the decode when it is let go of, which
    // would undo the bound below.
    auto task = std::make_shared<std::packaged_task<juce::Image()>> ([file] { return juce::ImageFileFormat::loadFrom (file); });
    auto decoded = std::make_shared<std::future<juce::Image>> (task->get_future());

    runDetached ([task] { (*task)(); });

    return lazyPicture (header, [file, decoded] {
        // The first use is usually a paint on the message thread: it waits a
        // bounded time, then draws the promised size empty rather than hang
        // on a file that does not answer.
        if (decoded->wait_for (std::chrono::milliseconds (backgroundDecodeTimeoutMs)) != std::future_status::ready)
            return juce::Image();

        auto picture = decoded->get();

        // Kept by the framework's cache as if read through it, so the next
        // editor within the cache's time finds it decoded.
        if (picture.isValid())
            juce::ImageCache::addImageToCache (picture, file.hashCode64());

        return picture;
    });
}

juce::Image rescaled (const juce::Image& picture, int width, int height)
{
    if (! picture.isValid() || width <= 0 || height <= 0)
        return {};

    if (! isPending (picture))
        return picture.rescaled (width, height, juce::Graphics::highResamplingQuality);

    return lazyPicture ({ picture.getFormat(), width, height }, [picture, width, height] {
        return picture.rescaled (width, height, juce::Graphics::highResamplingQuality);
    });
}

bool isPending (const juce::Image& picture)
{
    const auto* lazy = lazyDataOf (picture);
    return lazy != nullptr && ! lazy->isMade();
}
}
