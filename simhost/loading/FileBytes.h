#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace simhost {

// The whole of a file the host loads (the plug-in's code, its property
// list), read a block at a time: nothing when it cannot be opened or read.
std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::string& path);

}  // namespace simhost
