#pragma once

// Pictures of a resource library decoded ahead, on a thread of their own, while the program is busy
// with other things (connecting to the display, say). A picture decoded ahead only ever stands in for
// decoding the very same bytes: LoadJpegResource takes it when the resource it loads holds exactly the
// bytes that were decoded, and then returns the same picture or raises the same error it would have
// itself. Everything else about loading (which library, which resource, when errors come) is unchanged.

#include <QImage>

#include <cstddef>
#include <future>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class JpegResourcePrefetch
{
public:
    // Reads the library file at path and decodes its named RCDATA resources as JPEG streams. A file that
    // cannot be read, is no library or lacks a name just leaves those pictures to LoadJpegResource.
    JpegResourcePrefetch(std::string path, std::initializer_list<const char*> names);
    // Waits for the thread and drops what nobody took.
    ~JpegResourcePrefetch();
    JpegResourcePrefetch(const JpegResourcePrefetch&) = delete;
    JpegResourcePrefetch& operator=(const JpegResourcePrefetch&) = delete;

    // The same, earlier: once the pictures it was made for are loaded.
    void Drop();

    struct Picture;

private:
    std::future<std::vector<Picture>> m_work;
};

// The picture (or the error) decoded ahead from exactly these bytes, taken out of its prefetch;
// none when no prefetch decoded them. Waits for a prefetch still at work.
std::optional<QImage> TakePrefetchedJpeg(const void* data, std::size_t size);

} // namespace platform
