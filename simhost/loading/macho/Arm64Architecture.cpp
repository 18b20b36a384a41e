// The arm64 slice: 16 KiB pages, and the arm64 compact unwind encodings.
#include <string>

#include "loading/macho/Architecture.h"
#include "loading/macho/DwarfFrameRules.h"
#include "loading/macho/MachOError.h"

namespace simhost::macho {

namespace {

constexpr std::uint32_t kArm64FramelessMode = 0x02000000;  // sp moved by a size given here, lr not saved
constexpr std::uint32_t kArm64DwarfMode = 0x03000000;
constexpr std::uint32_t kArm64FrameMode = 0x04000000;      // x29 holds the frame record
constexpr std::uint32_t kFramelessStackMask = 0x00fff000;  // in 16-byte units
constexpr std::uint32_t kFramelessStackShift = 12;

// DWARF numbers: x0 to x30 are 0 to 30, sp 31, v0 to v31 64 to 95.
constexpr std::uint8_t kStackPointer = 31;
constexpr std::uint8_t kFramePointer = 29;
constexpr std::uint8_t kLinkRegister = 30;
constexpr std::uint8_t kFirstVector = 64;

// The callee-saved register pairs an encoding names, in the order they lie
// from the top of the saved area down, the first register of each pair
// the higher.
struct SavedPair {
    std::uint32_t flag;
    unsigned higher;
    unsigned lower;
};
constexpr SavedPair kSavedPairs[] = {
    {0x001, 19, 20}, {0x002, 21, 22}, {0x004, 23, 24}, {0x008, 25, 26}, {0x010, 27, 28},
    {0x100, kFirstVector + 8, kFirstVector + 9},   {0x200, kFirstVector + 10, kFirstVector + 11},
    {0x400, kFirstVector + 12, kFirstVector + 13}, {0x800, kFirstVector + 14, kFirstVector + 15},
};
constexpr std::uint32_t kSavedPairBits = 0x00000f1f;

// The saved pairs, from `first_slot` slots below the frame address down.
// Returns the number of slots they take.
std::int64_t SavePairs(std::vector<std::uint8_t>& out, std::uint32_t encoding, std::int64_t first_slot) {
    std::int64_t slot = first_slot;
    for (const SavedPair& pair : kSavedPairs) {
        if ((encoding & pair.flag) == 0) continue;
        dwarf::Saved(out, pair.higher, slot++);
        dwarf::Saved(out, pair.lower, slot++);
    }
    return slot - first_slot;
}

std::vector<std::uint8_t> Arm64FrameInstructions(std::uint32_t encoding, const std::uint8_t*, std::size_t) {
    const std::uint32_t mode = encoding & kCompactModeMask;
    // The top four bits (a personality, an exception table) are read by
    // the table's reader; the mode's own fields must account for the rest.
    const std::uint32_t known = 0xf0000000 | kCompactModeMask | kSavedPairBits |
                                (mode == kArm64FramelessMode ? kFramelessStackMask : 0);
    const std::uint32_t unknown_bits = encoding & ~known;
    if (mode != kArm64FrameMode && mode != kArm64FramelessMode) {
        throw MachOError("compact unwind encoding " + HexWord(encoding) + " is of an unknown kind");
    }
    if (unknown_bits != 0) {
        throw MachOError("compact unwind encoding " + HexWord(encoding) + " sets bits " + HexWord(unknown_bits) +
                         " of no known meaning");
    }
    std::vector<std::uint8_t> out;
    if (mode == kArm64FrameMode) {
        // stp x29, x30, [sp, #-16]!; mov x29, sp: the frame address is
        // x29 + 16, the frame record under it, the pairs under that.
        out = {dwarf::kDefCfa, kFramePointer, 16};
        dwarf::Saved(out, kFramePointer, 2);
        dwarf::Saved(out, kLinkRegister, 1);
        SavePairs(out, encoding, 3);
        return out;
    }
    // Frameless: the frame address is sp plus the size; the return address
    // stays in x30, and any pairs lie at the top of the frame.
    const std::uint64_t size = 16 * std::uint64_t{(encoding & kFramelessStackMask) >> kFramelessStackShift};
    out = {dwarf::kDefCfaOffset};
    dwarf::Uleb(out, size);
    const std::int64_t slots = SavePairs(out, encoding, 1);
    if (size < 8 * static_cast<std::uint64_t>(slots)) {
        throw MachOError("compact unwind encoding " + HexWord(encoding) +
                         " has a stack smaller than its saved registers");
    }
    return out;
}

}  // namespace

const Architecture& Arm64() {
    static const Architecture architecture{
        "arm64",
        0x0100000c,
        16384,
        {1, -8, kLinkRegister, {dwarf::kDefCfa, kStackPointer, 0}},
        kArm64DwarfMode,
        &Arm64FrameInstructions,
    };
    return architecture;
}

}  // namespace simhost::macho
