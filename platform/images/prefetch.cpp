/*
 * Decodes named RCDATA resources of a library file as JPEG on a thread started by the
 * JpegResourcePrefetch constructor, and lets a later load take a result by its exact bytes. Each
 * running prefetch is registered in g_active under g_mutex. TakePrefetchedJpeg collects each one's
 * results the first time it looks, then hands out a matching picture once, image or rethrown
 * error. Drop, also run by the destructor, unregisters the prefetch before waiting for its thread.
 */
#include "platform/images/prefetch.h"

#include "platform/common/filebytes.h"
#include "platform/images/images.h"
#include "platform/resourcelib/pefile.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <iterator>
#include <mutex>
#include <system_error>

namespace platform {

// The resource's bytes are kept so that a later take matches by content, not by name.
struct JpegResourcePrefetch::Picture
{
    std::vector<std::uint8_t> bytes;
    QImage image;
    std::exception_ptr error;
};

namespace {

std::vector<JpegResourcePrefetch::Picture> decodeAhead(const std::string& path, const std::vector<ResId>& names)
{
    std::vector<JpegResourcePrefetch::Picture> pictures;
    std::vector<std::uint8_t> image;
    ReadWholeFile(path, image, kMaxResourceLibrarySize, FileKind::Regular); // unread: no resources, below
    const std::optional<std::vector<ResourceEntry>> resources = pe::parseResources(image);
    if (!resources) {
        return pictures;
    }
    for (const ResId& name : names) {
        // The first of that name, as FindResource finds it.
        const auto entry = std::find_if(resources->begin(), resources->end(), [&](const ResourceEntry& e) {
            return e.type.isNumber && e.type.number == RT_RCDATA && !e.name.isNumber && e.name.name == name.name();
        });
        if (entry == resources->end()) {
            continue;
        }
        JpegResourcePrefetch::Picture picture;
        // Copies the resource out of the file image, so the picture outlives that image.
        picture.bytes.assign(image.begin() + entry->offset, image.begin() + entry->offset + entry->size);
        try {
            picture.image = DecodeJpeg(picture.bytes.data(), picture.bytes.size());
        } catch (...) {
            picture.error = std::current_exception();
        }
        pictures.push_back(std::move(picture));
    }
    return pictures;
}

// A prefetch at work, and its pictures once they are collected.
struct Active
{
    JpegResourcePrefetch* owner;
    // Points into the owner's m_work, so the entry must leave g_active before the owner goes; Drop
    // does that.
    std::future<std::vector<JpegResourcePrefetch::Picture>>* work;
    std::vector<JpegResourcePrefetch::Picture> pictures;
};

std::mutex g_mutex;
std::vector<Active> g_active;

} // namespace

JpegResourcePrefetch::JpegResourcePrefetch(std::string path, std::initializer_list<const char*> names)
{
    std::vector<ResId> ids;
    for (const char* name : names) {
        const ResId id(name);
        // Numeric IDs are dropped, since decodeAhead only matches string names.
        if (!id.isNumber()) {
            ids.push_back(id);
        }
    }
    try {
        m_work = std::async(std::launch::async, decodeAhead, std::move(path), std::move(ids));
    } catch (const std::system_error&) {
        return; // no thread to spare: LoadJpegResource decodes as usual
    }
    const std::lock_guard lock(g_mutex);
    // Registered only once the thread has started; a failed start leaves nothing to find.
    g_active.push_back({this, &m_work, {}});
}

JpegResourcePrefetch::~JpegResourcePrefetch()
{
    Drop();
}

void JpegResourcePrefetch::Drop()
{
    std::vector<Picture> untaken; // freed outside the lock
    {
        const std::lock_guard lock(g_mutex);
        const auto mine =
            std::find_if(g_active.begin(), g_active.end(), [this](const Active& a) { return a.owner == this; });
        if (mine != g_active.end()) {
            // Moved out here so that freeing the images happens after the lock is released.
            untaken = std::move(mine->pictures);
            g_active.erase(mine);
        }
    }
    if (m_work.valid()) {
        m_work.wait();
        m_work = {};
    }
}

std::optional<QImage> TakePrefetchedJpeg(const void* data, std::size_t size)
{
    const std::lock_guard lock(g_mutex);
    for (Active& active : g_active) {
        // get() waits for decodeAhead and then leaves the future invalid, so each prefetch's
        // results are collected once and later calls only search pictures.
        if (active.work->valid()) {
            try {
                active.pictures = active.work->get();
            } catch (...) {
                // Nothing decoded ahead (out of memory reading the file, say): the caller decodes.
            }
        }
        const auto match = std::find_if(active.pictures.begin(), active.pictures.end(), [&](const auto& p) {
            // Empty data matches an empty picture without calling memcmp.
            return p.bytes.size() == size && (size == 0 || std::memcmp(p.bytes.data(), data, size) == 0);
        });
        if (match == active.pictures.end()) {
            continue;
        }
        // Taken out, so each decoded picture serves a single load.
        const JpegResourcePrefetch::Picture picture = std::move(*match);
        active.pictures.erase(match);
        if (picture.error) {
            std::rethrow_exception(picture.error);
        }
        return picture.image;
    }
    return std::nullopt;
}

} // namespace platform
