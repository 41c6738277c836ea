#pragma once

// The names of the eight topics, by the topic number that the data files, the statistics' keys and
// the media library's pictures share.

#include <array>
#include <string>

// Topic names 1..8, Windows-1251 bytes; element 0 is unused.
extern const std::array<std::string, 9> PartNames;
