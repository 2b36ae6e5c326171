#pragma once
// The fuzz targets' entry points in the replay program, each under a name of
// its own; the table (made by fuzz/CMakeLists.txt) ends with an empty entry.
#include <cstddef>
#include <cstdint>

namespace qv::fuzz {

struct ReplayEntry {
  const char* name;
  int (*run)(const std::uint8_t* data, std::size_t size);
};

extern const ReplayEntry kReplayEntries[];

}  // namespace qv::fuzz
