// Whether a function's code does what its compact unwind encoding says, as
// far as its prologue shows: a frame-based encoding needs the frame record
// set up (x29 or rbp addressing the saved frame pointer and return address)
// and the callee-saved registers it names stored where the unwinder will
// read them back; a frameless one needs the stack it names and no frame
// record. Encodings as Apple's <mach-o/compact_unwind_encoding.h> lays them
// out; written from that layout, not copied.
#pragma once

#include <cstdint>
#include <string>

#include "MachOImage.h"

namespace unwind_check {

enum class EncodingMode { kNone, kDwarf, kCompact, kUnknown };

// What kind of description an encoding of `architecture` is.
EncodingMode ModeOf(const std::string& architecture, std::uint32_t encoding);

// The FDE's offset in __eh_frame of a DWARF-mode encoding.
std::uint32_t DwarfOffset(std::uint32_t encoding);

// Empty when `function`'s code agrees with the compact `encoding`; else why not.
std::string CompactEncodingMismatch(const MachOImage& image, const Function& function, std::uint32_t encoding);

}  // namespace unwind_check
