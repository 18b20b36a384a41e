/*
 * Appends to a byte vector the LEB128 numbers and register-saved rules that DWARF call-frame
 * instructions are built from; Saved uses Uleb for both an extended register number and its
 * factored offset.
 */
#include "loading/macho/DwarfFrameRules.h"

#include "loading/macho/MachOError.h"

namespace simhost::macho::dwarf {

void Uleb(std::vector<std::uint8_t>& out, std::uint64_t value) {
    do {
        std::uint8_t byte = value & 0x7f;
        value >>= 7;
        if (value != 0) byte |= 0x80;
        out.push_back(byte);
    } while (value != 0);
}

void Sleb(std::vector<std::uint8_t>& out, std::int64_t value) {
    bool more = true;
    while (more) {
        std::uint8_t byte = static_cast<std::uint8_t>(value & 0x7f);
        value >>= 7;  // arithmetic: the sign stays
        // Stops once what remains is only copies of this byte's sign bit: -8 gives the single byte
        // 0x78, since value becomes -1 and bit 0x40 is set.
        more = !((value == 0 && (byte & 0x40) == 0) || (value == -1 && (byte & 0x40) != 0));
        if (more) byte |= 0x80;
        out.push_back(byte);
    }
}

void Saved(std::vector<std::uint8_t>& out, unsigned dwarf, std::int64_t slots) {
    if (slots <= 0) throw MachOError("a compact unwind entry saves a register above its frame");
    if (dwarf < 64) {
        out.push_back(static_cast<std::uint8_t>(kOffset | dwarf));
    } else {
        out.push_back(kOffsetExtended);
        Uleb(out, dwarf);
    }
    Uleb(out, static_cast<std::uint64_t>(slots));
}

}  // namespace simhost::macho::dwarf
