// Pictures out of the media library; kept apart so that the decoders link without the resource reader.

#include "platform/images/images.h"

#include "platform/images/prefetch.h"

namespace platform {

namespace {

// A loaded resource, released again once its picture has been copied out.
class LockedResource
{
public:
    // A missing resource, or no module at all, raises EResNotFound with the name as the caller gave it.
    LockedResource(HMODULE module, const std::string& name, std::uint16_t type)
    {
        const HRSRC found = module ? FindResource(module, ResId(name), ResId(type)) : nullptr;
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

} // namespace

QImage LoadJpegResource(HMODULE module, const std::string& name)
{
    const LockedResource resource(module, name, RT_RCDATA);
    if (std::optional<QImage> ahead = TakePrefetchedJpeg(resource.data, resource.size)) {
        return *ahead;
    }
    return DecodeJpeg(resource.data, resource.size);
}

QImage LoadBitmapResource(HMODULE module, const std::string& name)
{
    const LockedResource resource(module, name, RT_BITMAP);
    return DecodeDib(resource.data, resource.size);
}

} // namespace platform
