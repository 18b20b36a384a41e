#include "loading/FileBytes.h"

#include <array>
#include <fstream>

namespace simhost {

std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // By blocks rather than character by character, which an unoptimised
    // build takes tens of milliseconds over for a plug-in's code; and to
    // the end of what is read rather than to a size asked for beforehand,
    // which a special file does not have.
    std::vector<std::uint8_t> bytes;
    std::array<char, 65536> block;
    do {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        const auto* first = reinterpret_cast<const std::uint8_t*>(block.data());
        bytes.insert(bytes.end(), first, first + in.gcount());
    } while (in);
    if (in.bad()) return std::nullopt;
    return bytes;
}

}  // namespace simhost
