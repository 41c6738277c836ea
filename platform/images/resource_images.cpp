// Pictures out of the media library; kept apart so that the decoders link without the resource reader.

#include "platform/images/images.h"

#include <algorithm>
#include <cstring>
#include <future>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <vector>

namespace platform {

namespace {

// A loaded resource, released again once its picture has been copied out.
class LockedResource
{
public:
    // A missing resource, or no module at all, raises EResNotFound with the name as the caller gave it.
    LockedResource(HMODULE module, const std::string& name, std::uint16_t type)
    {
        found = module ? FindResource(module, ResId(name), ResId(type)) : nullptr;
        m_handle = found ? LoadResource(module, found) : 0;
        data = m_handle ? LockResource(m_handle) : nullptr;
        if (!data) {
            release();
            throw EResNotFound(name);
        }
        size = ResourceSize(m_handle);
    }
    ~LockedResource() { release(); }
    LockedResource(const LockedResource&) = delete;
    LockedResource& operator=(const LockedResource&) = delete;

    HRSRC found = nullptr;
    const void* data = nullptr;
    std::size_t size = 0;

private:
    void release()
    {
        if (m_handle) {
            FreeResource(m_handle);
            m_handle = 0;
        }
    }

    HGLOBAL m_handle = 0;
};

// A picture being decoded ahead: whose it is, the resource and the bytes it is decoded from.
struct PendingPicture
{
    const JpegResourcePrefetch* owner;
    HMODULE module;
    HRSRC resource;
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
    std::future<QImage> picture;

    // Only a decode of the very bytes the resource holds now stands in for decoding them.
    bool Of(HMODULE m, HRSRC r, const void* data, std::size_t size) const
    {
        return module == m && resource == r && bytes->size() == size &&
               (size == 0 || std::memcmp(bytes->data(), data, size) == 0);
    }
};

std::mutex g_pendingMutex;
std::vector<PendingPicture> g_pending;

std::optional<std::future<QImage>> takePending(const LockedResource& resource, HMODULE module)
{
    const std::lock_guard lock(g_pendingMutex);
    const auto it = std::find_if(g_pending.begin(), g_pending.end(), [&](const PendingPicture& p) {
        return p.Of(module, resource.found, resource.data, resource.size);
    });
    if (it == g_pending.end()) {
        return std::nullopt;
    }
    std::future<QImage> picture = std::move(it->picture);
    g_pending.erase(it);
    return picture;
}

} // namespace

JpegResourcePrefetch::JpegResourcePrefetch(HMODULE module, std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        std::optional<LockedResource> resource;
        try {
            resource.emplace(module, name, RT_RCDATA);
        } catch (const EResNotFound&) {
            continue;
        }
        // A copy of its own keeps the thread independent of the module's lifetime.
        const auto* first = static_cast<const std::uint8_t*>(resource->data);
        auto bytes = std::make_shared<const std::vector<std::uint8_t>>(first, first + resource->size);
        std::future<QImage> picture;
        try {
            picture = std::async(std::launch::async, [bytes] { return DecodeJpeg(bytes->data(), bytes->size()); });
        } catch (const std::system_error&) {
            return; // no thread to spare: LoadJpegResource decodes as usual
        }
        const std::lock_guard lock(g_pendingMutex);
        g_pending.push_back({this, module, resource->found, std::move(bytes), std::move(picture)});
    }
}

JpegResourcePrefetch::~JpegResourcePrefetch()
{
    Drop();
}

void JpegResourcePrefetch::Drop()
{
    std::vector<PendingPicture> mine;
    {
        const std::lock_guard lock(g_pendingMutex);
        const auto first = std::stable_partition(g_pending.begin(), g_pending.end(),
                                                 [this](const PendingPicture& p) { return p.owner != this; });
        std::move(first, g_pending.end(), std::back_inserter(mine));
        g_pending.erase(first, g_pending.end());
    }
    // The futures wait for their threads as they go.
}

QImage LoadJpegResource(HMODULE module, const std::string& name)
{
    const LockedResource resource(module, name, RT_RCDATA);
    if (std::optional<std::future<QImage>> ahead = takePending(resource, module)) {
        return ahead->get();
    }
    return DecodeJpeg(resource.data, resource.size);
}

QImage LoadBitmapResource(HMODULE module, const std::string& name)
{
    const LockedResource resource(module, name, RT_BITMAP);
    return DecodeDib(resource.data, resource.size);
}

} // namespace platform
