// The few DWARF call-frame instructions the compact unwind encodings of
// both processors become; each architecture's file composes them.
#pragma once

#include <cstdint>
#include <vector>

namespace simhost::macho::dwarf {

constexpr std::uint8_t kDefCfa = 0x0c;        // register, offset
constexpr std::uint8_t kDefCfaOffset = 0x0e;  // offset
constexpr std::uint8_t kOffset = 0x80;        // | register below 64, then the factored offset
constexpr std::uint8_t kOffsetExtended = 0x05;  // register, factored offset

void Uleb(std::vector<std::uint8_t>& out, std::uint64_t value);
void Sleb(std::vector<std::uint8_t>& out, std::int64_t value);

// What a common information entry gives every frame description that
// uses it: the factors its offsets count in, the return address's column,
// and the rules every frame starts from.
struct CommonRules {
    std::uint64_t code_alignment = 1;
    std::int64_t data_alignment = -8;
    std::uint64_t return_address_column = 0;
    std::vector<std::uint8_t> instructions;
};

// Register `dwarf` is saved `slots` 8-byte slots below the frame address
// (a data alignment factor of -8).
// Throws MachOError for a slot at or above it.
void Saved(std::vector<std::uint8_t>& out, unsigned dwarf, std::int64_t slots);

}  // namespace simhost::macho::dwarf
