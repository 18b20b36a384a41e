#include "CompactEncodings.h"

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

namespace unwind_check {

namespace {

constexpr std::uint32_t kModeMask = 0x0f000000;
constexpr std::uint32_t kArm64Frameless = 0x02000000;
constexpr std::uint32_t kArm64Dwarf = 0x03000000;
constexpr std::uint32_t kArm64Frame = 0x04000000;
constexpr std::uint32_t kX86RbpFrame = 0x01000000;
constexpr std::uint32_t kX86StackImmediate = 0x02000000;
constexpr std::uint32_t kX86StackIndirect = 0x03000000;
constexpr std::uint32_t kX86Dwarf = 0x04000000;

// How far into a function its prologue is looked for: anywhere, as far as
// this, since shrink-wrapped code sets its frame up after an early exit (an
// encoding describes the function once its prologue has run, which is
// everywhere an exception can pass).
constexpr std::size_t kScannedInstructions = 4096;

constexpr int kSp = 31;
constexpr int kFp = 29;
constexpr int kLr = 30;
constexpr int kFirstD = 32;  // d registers numbered after the x registers

std::string RegisterName(int reg) {
    return reg >= kFirstD ? "d" + std::to_string(reg - kFirstD) : "x" + std::to_string(reg);
}

bool CalleeSaved(int reg) { return (reg >= 19 && reg <= 28) || (reg >= kFirstD + 8 && reg <= kFirstD + 15); }

// What an arm64 function's first instructions do to the stack, as an
// unwinder needs them: where each register is stored, relative to the stack
// pointer at entry, and where x29 is pointed.
struct Arm64Prologue {
    std::map<int, std::int64_t> saved;
    bool frame_pointer_set = false;
    std::int64_t frame_pointer = 0;
    std::int64_t deepest = 0;  // the lowest the stack pointer goes
};

std::int64_t SignExtend(std::uint32_t value, unsigned bits) {
    const std::uint32_t sign = 1u << (bits - 1);
    return static_cast<std::int64_t>(value ^ sign) - static_cast<std::int64_t>(sign);
}

Arm64Prologue ReadArm64Prologue(const MachOImage& image, const Function& function, std::size_t limit) {
    Arm64Prologue prologue;
    const std::uint64_t offset = function.start - image.text->address;
    const std::uint64_t count = std::min<std::uint64_t>((function.end - function.start) / 4, limit);
    std::int64_t sp = 0;
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint32_t insn = image.text->bytes.U32(offset + i * 4);
        const int rt = static_cast<int>(insn & 0x1f);
        const int rn = static_cast<int>((insn >> 5) & 0x1f);
        const int rt2 = static_cast<int>((insn >> 10) & 0x1f);
        // STP of two x (opc 10) or two d (opc 01, V) registers.
        const std::uint32_t pair_kind = insn & 0xffc00000;
        const bool x_pair = pair_kind == 0xa9000000 || pair_kind == 0xa9800000 || pair_kind == 0xa8800000;
        const bool d_pair = pair_kind == 0x6d000000 || pair_kind == 0x6d800000 || pair_kind == 0x6c800000;
        if ((x_pair || d_pair) && rn == kSp) {
            const std::int64_t immediate = SignExtend((insn >> 15) & 0x7f, 7) * 8;
            std::int64_t at = sp + immediate;
            if ((pair_kind & 0x01800000) == 0x01800000) sp = at;  // pre-index
            if ((pair_kind & 0x01800000) == 0x00800000) {         // post-index
                at = sp;
                sp += immediate;
            }
            const int base = d_pair ? kFirstD : 0;
            prologue.saved.emplace(base + rt, at);
            prologue.saved.emplace(base + rt2, at + 8);
        }
        // ADD/SUB (immediate), 64-bit: to or from sp, or x29 from sp.
        const std::uint32_t arithmetic = insn & 0xff800000;
        if ((arithmetic == 0x91000000 || arithmetic == 0xd1000000) && rn == kSp) {
            std::int64_t immediate = static_cast<std::int64_t>((insn >> 10) & 0xfff);
            if ((insn & 0x00400000) != 0) immediate <<= 12;
            const std::int64_t result = arithmetic == 0x91000000 ? sp + immediate : sp - immediate;
            if (rt == kSp) sp = result;
            if (rt == kFp) {
                // Callee-saved registers are stored before the frame record
                // is addressed; what follows is the body's.
                prologue.frame_pointer_set = true;
                prologue.frame_pointer = result;
                break;
            }
        }
        prologue.deepest = std::min(prologue.deepest, sp);
    }
    return prologue;
}

// Apple's arm64 frame encoding: the pairs it names are stored below the frame
// record, x19/x20 first, the higher of each pair nearer the record.
const std::vector<std::pair<std::uint32_t, int>> kArm64Pairs = {
    {0x001, 19}, {0x002, 21}, {0x004, 23}, {0x008, 25}, {0x010, 27},
    {0x100, kFirstD + 8}, {0x200, kFirstD + 10}, {0x400, kFirstD + 12}, {0x800, kFirstD + 14},
};

std::string Arm64FrameMismatch(const MachOImage& image, const Function& function, std::uint32_t encoding) {
    const Arm64Prologue prologue = ReadArm64Prologue(image, function, kScannedInstructions);
    if (!prologue.frame_pointer_set) return "frame-based encoding, but the function never points x29 at a frame record";
    const std::int64_t fp = prologue.frame_pointer;
    const auto at = [&](int reg) {
        const auto found = prologue.saved.find(reg);
        return found == prologue.saved.end() ? std::optional<std::int64_t>() : found->second;
    };
    if (at(kFp) != fp || at(kLr) != fp + 8) {
        return "frame-based encoding, but x29 does not address the saved x29 and x30";
    }
    std::int64_t slot = fp - 8;
    std::vector<int> named;
    for (const auto& [bit, first] : kArm64Pairs) {
        if ((encoding & bit) == 0) continue;
        for (const int reg : {first, first + 1}) {
            if (at(reg) != slot) {
                return "the encoding restores " + RegisterName(reg) + " from x29-" + std::to_string(fp - slot) +
                       ", where the function does not save it";
            }
            named.push_back(reg);
            slot -= 8;
        }
    }
    for (const auto& [reg, where] : prologue.saved) {
        if (CalleeSaved(reg) && std::find(named.begin(), named.end(), reg) == named.end()) {
            return "the function saves " + RegisterName(reg) + ", which the encoding does not restore";
        }
    }
    return "";
}

std::string Arm64FramelessMismatch(const MachOImage& image, const Function& function, std::uint32_t encoding) {
    const Arm64Prologue prologue = ReadArm64Prologue(image, function, kScannedInstructions);
    if (prologue.saved.count(kLr) != 0) {
        return "frameless encoding, which finds the return address in x30, but the function saves x30 on the stack";
    }
    const std::int64_t size = static_cast<std::int64_t>((encoding >> 12) & 0xfff) * 16;
    if (-prologue.deepest != size) {
        return "frameless encoding of " + std::to_string(size) + " bytes of stack, but the function uses " +
               std::to_string(-prologue.deepest);
    }
    return "";
}

// x86_64: push of a register, as the encoding numbers them (rbx 1, r12-r15
// 2-5, rbp 6), 0 for a push of another register, -1 when not a push.
int X86Push(const Bytes& code, std::size_t& at, std::size_t end) {
    if (at >= end) return -1;
    const std::uint8_t first = code.U8(at);
    if (first >= 0x50 && first <= 0x57) {
        ++at;
        return first == 0x53 ? 1 : first == 0x55 ? 6 : 0;
    }
    if (first == 0x41 && at + 1 < end && code.U8(at + 1) >= 0x50 && code.U8(at + 1) <= 0x57) {
        const std::uint8_t second = code.U8(at + 1);
        at += 2;
        return second >= 0x54 ? second - 0x54 + 2 : 0;
    }
    return -1;
}

std::string X86RbpFrameMismatch(const MachOImage& image, const Function& function, std::uint32_t encoding) {
    const Bytes& code = image.text->bytes;
    const std::size_t start = function.start - image.text->address;
    const std::size_t end = function.end - image.text->address;
    // push %rbp; mov %rsp, %rbp
    std::size_t at = start;
    while (at + 4 <= end &&
           !(code.U8(at) == 0x55 && code.U8(at + 1) == 0x48 && code.U8(at + 2) == 0x89 && code.U8(at + 3) == 0xe5)) {
        ++at;
    }
    if (at + 4 > end) {
        return "frame-based encoding, but the function never points rbp at its saved rbp";
    }
    at += 4;
    std::vector<int> pushed;
    for (int reg; (reg = X86Push(code, at, end)) > 0;) pushed.push_back(reg);
    // The encoding lists the registers upwards from rbp - 8 * offset.
    const int offset = static_cast<int>((encoding >> 16) & 0xff);
    for (int field = 0; field < 5; ++field) {
        const int reg = static_cast<int>((encoding >> (3 * field)) & 7);
        const int index = offset - field - 1;
        const int actual = index >= 0 && index < static_cast<int>(pushed.size()) ? pushed[static_cast<std::size_t>(index)] : 0;
        if (reg != actual) {
            return "the encoding's registers do not match those the function pushes after its frame";
        }
    }
    if (static_cast<int>(pushed.size()) > offset) return "the function pushes registers the encoding does not restore";
    return "";
}

// The registers a frameless x86_64 encoding restores, from the lowest
// address up (the last pushed first). Its permutation field numbers them as
// mixed-radix digits, most significant first: the i-th digit (radix 6 - i)
// picks the register among those 1 to 6 not yet picked, counted upwards.
// Empty when the field names no such permutation.
std::vector<int> X86FramelessRegisters(std::uint32_t encoding) {
    const int count = static_cast<int>((encoding >> 10) & 7);
    std::uint32_t permutation = encoding & 0x3ff;
    if (count > 6) return {};
    std::vector<int> digits(static_cast<std::size_t>(count));
    for (int i = count - 1; i >= 0; --i) {
        const std::uint32_t radix = static_cast<std::uint32_t>(6 - i);
        digits[static_cast<std::size_t>(i)] = static_cast<int>(permutation % radix);
        permutation /= radix;
    }
    if (permutation != 0) return {};
    std::vector<int> unpicked = {1, 2, 3, 4, 5, 6};
    std::vector<int> registers;
    for (const int digit : digits) {
        registers.push_back(unpicked[static_cast<std::size_t>(digit)]);
        unpicked.erase(unpicked.begin() + digit);
    }
    return registers;
}

// The pushes at a frameless function's entry (rbp among them, an ordinary
// callee-saved register here) against the registers its encoding restores:
// those saved lie just below the return address, so they are its first
// pushes. `at` is left past the pushes; `used` counts them.
std::string X86FramelessRegistersMismatch(const Bytes& code, std::size_t& at, std::size_t end,
                                          std::uint32_t encoding, std::int64_t& used) {
    std::vector<int> pushed;
    for (int reg; (reg = X86Push(code, at, end)) >= 0;) pushed.push_back(reg);
    used += 8 * static_cast<std::int64_t>(pushed.size());
    const int count = static_cast<int>((encoding >> 10) & 7);
    const int saved = static_cast<int>(std::count_if(pushed.begin(), pushed.end(), [](int reg) { return reg > 0; }));
    if (saved != count) {
        return "frameless encoding of " + std::to_string(count) + " saved registers, but the function saves " +
               std::to_string(saved);
    }
    const std::vector<int> restored = X86FramelessRegisters(encoding);
    if (static_cast<int>(restored.size()) != count) return "the encoding's register permutation is out of range";
    for (std::size_t i = 0; i < restored.size(); ++i) {
        if (pushed[restored.size() - 1 - i] != restored[i]) {
            return "the encoding's registers do not match those the function pushes at its entry";
        }
    }
    return "";
}

std::string X86StackImmediateMismatch(const MachOImage& image, const Function& function, std::uint32_t encoding) {
    const Bytes& code = image.text->bytes;
    std::size_t at = function.start - image.text->address;
    const std::size_t end = function.end - image.text->address;
    std::int64_t used = 8;  // the return address
    const std::string registers = X86FramelessRegistersMismatch(code, at, end, encoding, used);
    if (!registers.empty()) return registers;
    // sub $imm8, %rsp or sub $imm32, %rsp
    if (at + 4 <= end && code.U8(at) == 0x48 && code.U8(at + 1) == 0x83 && code.U8(at + 2) == 0xec) {
        used += code.U8(at + 3);
    } else if (at + 7 <= end && code.U8(at) == 0x48 && code.U8(at + 1) == 0x81 && code.U8(at + 2) == 0xec) {
        used += code.U32(at + 3);
    }
    const std::int64_t size = static_cast<std::int64_t>((encoding >> 16) & 0xff) * 8;
    if (used != size) {
        return "frameless encoding of " + std::to_string(size) + " bytes of stack, but the function's entry uses " +
               std::to_string(used) + " bytes";
    }
    return "";
}

// A frame too large for the encoding: it names where the function's stack
// adjustment is written instead, which is checked to lie inside it; the
// registers are named as for a smaller frame.
std::string X86StackIndirectMismatch(const MachOImage& image, const Function& function, std::uint32_t encoding) {
    const std::uint64_t adjustment = (encoding >> 16) & 0xff;
    if (function.start + adjustment + 4 > function.end) {
        return "the encoding reads the stack size beyond the function's end";
    }
    std::size_t at = function.start - image.text->address;
    std::int64_t used = 0;
    return X86FramelessRegistersMismatch(image.text->bytes, at, function.end - image.text->address, encoding, used);
}

}  // namespace

EncodingMode ModeOf(const std::string& architecture, std::uint32_t encoding) {
    const std::uint32_t mode = encoding & kModeMask;
    if (mode == 0) return EncodingMode::kNone;
    if (architecture == "arm64") {
        if (mode == kArm64Dwarf) return EncodingMode::kDwarf;
        if (mode == kArm64Frame || mode == kArm64Frameless) return EncodingMode::kCompact;
    } else {
        if (mode == kX86Dwarf) return EncodingMode::kDwarf;
        if (mode == kX86RbpFrame || mode == kX86StackImmediate || mode == kX86StackIndirect) {
            return EncodingMode::kCompact;
        }
    }
    return EncodingMode::kUnknown;
}

std::uint32_t DwarfOffset(std::uint32_t encoding) { return encoding & 0x00ffffff; }

std::string CompactEncodingMismatch(const MachOImage& image, const Function& function, std::uint32_t encoding) {
    const std::uint32_t mode = encoding & kModeMask;
    if (image.architecture == "arm64") {
        return mode == kArm64Frame ? Arm64FrameMismatch(image, function, encoding)
                                   : Arm64FramelessMismatch(image, function, encoding);
    }
    if (mode == kX86RbpFrame) return X86RbpFrameMismatch(image, function, encoding);
    if (mode == kX86StackImmediate) return X86StackImmediateMismatch(image, function, encoding);
    return X86StackIndirectMismatch(image, function, encoding);
}

}  // namespace unwind_check
