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

// Every frame description here counts saved registers in 8-byte slots
// below the frame's address: a data alignment factor of -8.
constexpr std::uint8_t kDataAlignmentMinus8 = 0x78;  // as a signed LEB128 byte

void Uleb(std::vector<std::uint8_t>& out, std::uint64_t value);

// Register `dwarf` is saved `slots` 8-byte slots below the frame address.
// Throws MachOError for a slot at or above it.
void Saved(std::vector<std::uint8_t>& out, unsigned dwarf, std::int64_t slots);

}  // namespace simhost::macho::dwarf
