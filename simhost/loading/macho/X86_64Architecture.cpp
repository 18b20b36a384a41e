// The x86_64 slice: 4 KiB pages, and the x86_64 compact unwind encodings.
#include <cstring>
#include <string>

#include "loading/macho/Architecture.h"
#include "loading/macho/DwarfFrameRules.h"
#include "loading/macho/MachOError.h"

namespace simhost::macho {

namespace {

// The x86_64 compact encoding's fields.
constexpr std::uint32_t kModeMask = kCompactModeMask;
constexpr std::uint32_t kFrameBasedMode = 0x01000000;  // rbp holds the frame
constexpr std::uint32_t kFramelessMode = 0x02000000;   // a fixed size given here
constexpr std::uint32_t kFramelessIndirectMode = 0x03000000;  // the size in the code's sub
constexpr std::uint32_t kDwarfMode = 0x04000000;
constexpr std::uint32_t kFrameOffsetMask = 0x00ff0000;
constexpr std::uint32_t kFrameRegistersMask = 0x00007fff;
constexpr std::uint32_t kStackSizeMask = 0x00ff0000;
constexpr std::uint32_t kStackAdjustMask = 0x0000e000;
constexpr std::uint32_t kRegisterCountMask = 0x00001c00;
constexpr std::uint32_t kPermutationMask = 0x000003ff;

std::uint32_t Field(std::uint32_t encoding, std::uint32_t mask) {
    std::uint32_t shift = 0;
    while (((mask >> shift) & 1) == 0) ++shift;
    return (encoding & mask) >> shift;
}

// DWARF numbers of the registers a compact encoding names 1 to 6 (rbx,
// r12, r13, r14, r15, rbp).
std::uint8_t DwarfRegister(std::uint32_t compact) {
    constexpr std::uint8_t kNumbers[] = {0, 3, 12, 13, 14, 15, 6};
    if (compact == 0 || compact > 6) {
        throw MachOError("a compact unwind entry names register " + std::to_string(compact));
    }
    return kNumbers[compact];
}

constexpr std::uint8_t kRsp = 7;
constexpr std::uint8_t kRbp = 6;
constexpr std::uint8_t kReturnAddress = 16;

// Frame-based: push rbp; mov rsp, rbp; the saved registers lie in a run
// `offset` slots below rbp, one register (or none) a slot, given three
// bits each from the first slot up.
std::vector<std::uint8_t> FrameBased(std::uint32_t encoding) {
    std::vector<std::uint8_t> out{dwarf::kDefCfa, kRbp, 16};
    dwarf::Saved(out, kRbp, 2);
    const std::int64_t offset = Field(encoding, kFrameOffsetMask);
    const std::uint32_t registers = Field(encoding, kFrameRegistersMask);
    for (std::int64_t i = 0; i < 5; ++i) {
        const std::uint32_t compact = (registers >> (3 * i)) & 7;
        if (compact != 0) dwarf::Saved(out, DwarfRegister(compact), 2 + offset - i);
    }
    return out;
}

// The registers a frameless function saved, from the lowest address up
// (the last pushed first): the encoding numbers their permutation among
// the six the convention saves.
std::vector<std::uint32_t> SavedRegisters(std::uint32_t count, std::uint32_t permutation) {
    if (count > 6) throw MachOError("a compact unwind entry saves " + std::to_string(count) + " registers");
    // Each register's rank among the ones not yet taken, the permutation
    // read in the mixed radix the count calls for; with six registers the
    // last rank is always 0 and not stored.
    const std::uint32_t radices[7][4] = {
        {}, {}, {5}, {20, 4}, {60, 12, 3}, {120, 24, 6, 2}, {120, 24, 6, 2},
    };
    const std::uint32_t divided = count == 6 ? 4 : (count == 0 ? 0 : count - 1);
    std::uint32_t ranks[6] = {};
    std::uint32_t rest = permutation;
    for (std::uint32_t i = 0; i < divided; ++i) {
        ranks[i] = rest / radices[count][i];
        rest %= radices[count][i];
    }
    if (count > 0) ranks[divided] = rest;

    std::vector<std::uint32_t> saved;
    bool taken[7] = {};
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t rank = 0;
        std::uint32_t found = 0;
        for (std::uint32_t compact = 1; compact <= 6 && found == 0; ++compact) {
            if (taken[compact]) continue;
            if (rank == ranks[i]) found = compact;
            ++rank;
        }
        if (found == 0) throw MachOError("a compact unwind entry's register permutation is out of range");
        taken[found] = true;
        saved.push_back(found);
    }
    return saved;
}

// Frameless: the frame address is rsp plus the stack size (return address
// included); the saved registers lie just under the return address.
std::vector<std::uint8_t> Frameless(std::uint32_t encoding, const std::uint8_t* function, std::size_t function_size) {
    std::uint64_t stack_size = 8 * std::uint64_t{Field(encoding, kStackSizeMask)};
    if ((encoding & kModeMask) == kFramelessIndirectMode) {
        // The size is the immediate of the function's `sub $n, %rsp`, at
        // the byte offset the entry gives, plus the pushes it names.
        const std::size_t at = Field(encoding, kStackSizeMask);
        if (function == nullptr || at + 4 > function_size) {
            throw MachOError("a compact unwind entry's frame size lies outside its function");
        }
        std::uint32_t immediate = 0;
        std::memcpy(&immediate, function + at, sizeof(immediate));
        stack_size = immediate + 8 * std::uint64_t{Field(encoding, kStackAdjustMask)};
    }
    std::vector<std::uint8_t> out{dwarf::kDefCfaOffset};
    dwarf::Uleb(out, stack_size);
    const std::uint32_t count = Field(encoding, kRegisterCountMask);
    const std::vector<std::uint32_t> saved = SavedRegisters(count, Field(encoding, kPermutationMask));
    for (std::uint32_t i = 0; i < count; ++i) {
        dwarf::Saved(out, DwarfRegister(saved[i]), 1 + std::int64_t{count} - std::int64_t{i});
    }
    if (stack_size < 8 * (std::uint64_t{count} + 1)) {
        throw MachOError("a compact unwind entry's stack is smaller than its saved registers");
    }
    return out;
}

std::vector<std::uint8_t> X86_64FrameInstructions(std::uint32_t encoding, const std::uint8_t* function,
                                                   std::size_t function_size) {
    switch (encoding & kModeMask) {
        case kFrameBasedMode: return FrameBased(encoding);
        case kFramelessMode:
        case kFramelessIndirectMode: return Frameless(encoding, function, function_size);
        default:
            throw MachOError("compact unwind encoding " + HexWord(encoding) + " is of an unknown kind");
    }
}

}  // namespace

const Architecture& X86_64() {
    static const Architecture architecture{
        "x86_64",
        0x01000007,
        4096,
        {1, -8, kReturnAddress,
         {dwarf::kDefCfa, kRsp, 8, static_cast<std::uint8_t>(dwarf::kOffset | kReturnAddress), 1}},
        kDwarfMode,
        &X86_64FrameInstructions,
    };
    return architecture;
}

}  // namespace simhost::macho
