#pragma once

// Module and resource loading over a PE32 resource library (Media.dll), with the meaning of
// LoadLibrary, FindResource, LoadResource, LockResource, SizeofResource, FreeResource and
// FreeLibrary. The file is outside input: every offset, size and count is checked before use.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct Module;
struct ResourceEntry;

// A loaded library; null when loading failed.
using HMODULE = Module*;
// A found resource inside a module; null when not found.
using HRSRC = const ResourceEntry*;
// A loaded resource: a small non-zero number (0 = none), as the game keeps sound handles in 32 bits.
using HGLOBAL = std::uint32_t;

// Resource types by number.
inline constexpr std::uint16_t RT_BITMAP = 2;
inline constexpr std::uint16_t RT_RCDATA = 10;

// A resource name or type: a number, or a string compared case-insensitively ("#123" is number 123).
class ResId
{
public:
    ResId(std::uint16_t id)
        : m_id(id)
    {}
    ResId(const char* name);
    ResId(const std::string& name)
        : ResId(name.c_str())
    {}

    bool isNumber() const { return m_name.empty(); }
    std::uint16_t number() const { return m_id; }
    // Upper-cased (ASCII) name; empty for a number.
    const std::string& name() const { return m_name; }

private:
    std::uint16_t m_id = 0;
    std::string m_name;
};

// Loads a library by full path; null when the file is missing, unreadable or not a valid PE32 file.
HMODULE LoadLibrary(const std::string& path);
// Loads a library from a file image already in memory (same checks as LoadLibrary).
HMODULE LoadLibraryFromMemory(std::vector<std::uint8_t> image);
// Unloads it; handles of its loaded resources become invalid.
bool FreeLibrary(HMODULE module);

// Every resource of a live module, in the file's order (empty for null); defined in pefile.h.
const std::vector<ResourceEntry>& EnumResources(HMODULE module);
// Finds a resource by name and type (first language found); null when missing or module is null.
HRSRC FindResource(HMODULE module, const ResId& name, const ResId& type);
// Size of the resource's data in bytes (0 for null).
std::uint32_t SizeofResource(HMODULE module, HRSRC resource);
// Loads a found resource; loading it again gives the same handle, counted, so each load wants one
// FreeResource. 0 for a null module or resource.
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
// Address of a loaded resource's data; null for 0 or a freed handle.
const void* LockResource(HGLOBAL handle);
// Size of a loaded resource's data (0 for 0 or a freed handle).
std::uint32_t ResourceSize(HGLOBAL handle);
// Releases one load of a handle; false for 0 or a freed handle.
bool FreeResource(HGLOBAL handle);

} // namespace platform
