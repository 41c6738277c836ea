/*
 * Keeps loaded libraries and loaded resources in two process-wide tables and checks every handle
 * against them before following it. LoadLibraryFromMemory parses the image and stores it, with its
 * resource list, in a Module whose address is the HMODULE. FindResource returns a pointer into
 * that list. LoadResource turns such a pointer into a counted slot number. LockResource and
 * ResourceSize read through that slot. FreeLibrary empties the module's slots before destroying
 * it, so its old HGLOBALs then find an empty slot.
 */
#include "platform/resourcelib/resourcelib.h"

#include "platform/common/filebytes.h"
#include "platform/resourcelib/pefile.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

struct Module
{
    // LockResource hands out addresses inside this buffer, so it must keep its size for as long as
    // the module lives.
    std::vector<std::uint8_t> image;
    std::vector<ResourceEntry> resources;
};

namespace {

struct LoadedResource
{
    const Module* module = nullptr;
    const ResourceEntry* entry = nullptr;
    // Loads not yet matched by FreeResource; a slot whose module is null is free for reuse.
    std::uint32_t references = 0;
};

// Live modules, so a stale or foreign handle is refused instead of followed.
std::vector<std::unique_ptr<Module>>& modules()
{
    static std::vector<std::unique_ptr<Module>> list;
    return list;
}

// Loaded-resource table; HGLOBAL is the slot index + 1.
std::vector<LoadedResource>& handles()
{
    static std::vector<LoadedResource> table;
    return table;
}

bool isLive(HMODULE module)
{
    if (!module)
        return false;
    const auto& list = modules();
    return std::any_of(list.begin(), list.end(), [module](const auto& m) { return m.get() == module; });
}

bool owns(HMODULE module, HRSRC resource)
{
    if (!isLive(module) || !resource || module->resources.empty())
        return false;
    const ResourceEntry* first = module->resources.data();
    // The std::less forms order any two pointers, so a resource pointer from another module or
    // from nowhere is compared without undefined behaviour and refused unless it lies in this
    // module's list.
    return std::less_equal<>()(first, resource) && std::less<>()(resource, first + module->resources.size());
}

LoadedResource* slot(HGLOBAL handle)
{
    auto& table = handles();
    // A handle is the index plus one, so 0 never names a slot: handle 3 reads table[2], and a
    // freed slot has a null module.
    if (handle == 0 || handle > table.size() || !table[handle - 1].module)
        return nullptr;
    return &table[handle - 1];
}

bool matches(const ResKey& key, const ResId& id)
{
    // A numbered key never matches a named id even when the name looks numeric; names compare
    // exactly, both sides being upper-cased ASCII.
    if (key.isNumber != id.isNumber())
        return false;
    return key.isNumber ? key.number == id.number() : key.name == id.name();
}

} // namespace

ResId::ResId(const char* name)
{
    // A null or empty name leaves m_name empty, so the id reads as the number 0.
    const std::string text = name ? name : "";
    // "#123" is the number 123, as FindResource reads it; anything else stays a name.
    if (text.size() >= 2 && text.size() <= 6 && text[0] == '#' &&
        std::all_of(text.begin() + 1, text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        // At most five digits, so stoul cannot overflow; "#70000" exceeds 0xffff and stays the
        // name "#70000".
        const unsigned long value = std::stoul(text.substr(1));
        if (value <= 0xffff) {
            m_id = static_cast<std::uint16_t>(value);
            return;
        }
    }
    m_name = text;
    for (char& c : m_name) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
}

HMODULE LoadLibrary(const std::string& path)
{
    std::vector<std::uint8_t> image;
    if (ReadWholeFile(path, image, kMaxResourceLibrarySize, FileKind::Regular) != 0)
        return nullptr;
    return LoadLibraryFromMemory(std::move(image));
}

HMODULE LoadLibraryFromMemory(std::vector<std::uint8_t> image)
{
    auto resources = pe::parseResources(image);
    if (!resources)
        return nullptr;
    auto module = std::make_unique<Module>();
    module->image = std::move(image);
    module->resources = std::move(*resources);
    // The Module sits behind a unique_ptr, so the returned pointer stays valid while other modules
    // come and go.
    modules().push_back(std::move(module));
    return modules().back().get();
}

bool FreeLibrary(HMODULE module)
{
    if (!isLive(module))
        return false;
    // Slots are emptied before the module goes, so no slot keeps pointing into freed memory.
    for (LoadedResource& loaded : handles()) {
        if (loaded.module == module)
            loaded = LoadedResource{};
    }
    auto& list = modules();
    list.erase(std::find_if(list.begin(), list.end(), [module](const auto& m) { return m.get() == module; }));
    return true;
}

const std::vector<ResourceEntry>& EnumResources(HMODULE module)
{
    static const std::vector<ResourceEntry> none;
    return isLive(module) ? module->resources : none;
}

HRSRC FindResource(HMODULE module, const ResId& name, const ResId& type)
{
    if (!isLive(module))
        return nullptr;
    // The first entry in file order wins, so with several languages the first one listed is found.
    for (const ResourceEntry& entry : module->resources) {
        if (matches(entry.type, type) && matches(entry.name, name))
            return &entry;
    }
    return nullptr;
}

std::uint32_t SizeofResource(HMODULE module, HRSRC resource)
{
    return owns(module, resource) ? resource->size : 0;
}

HGLOBAL LoadResource(HMODULE module, HRSRC resource)
{
    if (!owns(module, resource))
        return 0;
    // One handle per resource, counted, so loading again neither leaks nor invalidates an earlier handle.
    auto& table = handles();
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i].module == module && table[i].entry == resource) {
            ++table[i].references;
            return static_cast<HGLOBAL>(i + 1);
        }
    }
    const LoadedResource loaded{module, resource, 1};
    // The lowest free slot is reused before the table grows, so handle numbers stay small: after
    // handle 2 is freed, the next new resource gets 2 again.
    auto freeSlot = std::find_if(table.begin(), table.end(), [](const auto& l) { return l.module == nullptr; });
    if (freeSlot != table.end()) {
        *freeSlot = loaded;
        return static_cast<HGLOBAL>(freeSlot - table.begin() + 1);
    }
    table.push_back(loaded);
    return static_cast<HGLOBAL>(table.size());
}

const void* LockResource(HGLOBAL handle)
{
    const LoadedResource* loaded = slot(handle);
    if (!loaded)
        return nullptr;
    // A zero-sized resource still gets a valid address, inside the image.
    return loaded->module->image.data() + loaded->entry->offset;
}

std::uint32_t ResourceSize(HGLOBAL handle)
{
    const LoadedResource* loaded = slot(handle);
    return loaded ? loaded->entry->size : 0;
}

bool FreeResource(HGLOBAL handle)
{
    LoadedResource* loaded = slot(handle);
    if (!loaded)
        return false;
    // At zero the slot is emptied, and a later LoadResource may reuse its number.
    if (--loaded->references == 0)
        *loaded = LoadedResource{};
    return true;
}

} // namespace platform
