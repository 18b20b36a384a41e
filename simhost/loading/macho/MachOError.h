// A Mach-O file the simulated host will not run; the message says why.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace simhost::macho {

class MachOError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A 32-bit word as messages show it: 0x and eight hex digits.
inline std::string HexWord(std::uint32_t value) {
    const char* digits = "0123456789abcdef";
    std::string text = "0x";
    for (int shift = 28; shift >= 0; shift -= 4) text.push_back(digits[(value >> shift) & 0xf]);
    return text;
}

}  // namespace simhost::macho
