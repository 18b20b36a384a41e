// The prologue checks against hand-assembled functions: each encoding a
// linker could pair with the code, right or wrong. The built bundles only
// show the checks passing (and refusing DWARF mode); these show that a
// compact encoding the code does not bear out is refused, and why.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "CompactEncodings.h"

namespace {

using unwind_check::CompactEncodingMismatch;

constexpr std::uint64_t kAt = 0x4000;

std::vector<std::uint8_t> Arm64(const std::vector<std::uint32_t>& instructions) {
    std::vector<std::uint8_t> bytes;
    for (const std::uint32_t insn : instructions) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(insn >> (8 * i)));
    }
    return bytes;
}

// What the check says of `code`, one function at kAt, under `encoding`.
std::string Verdict(const std::string& architecture, const std::vector<std::uint8_t>& code,
                    std::uint32_t encoding) {
    unwind_check::MachOImage image;
    image.architecture = architecture;
    image.text.emplace(unwind_check::Section{kAt, unwind_check::Bytes(code, 0, code.size(), "__text")});
    const unwind_check::Function function{kAt, kAt + code.size(), "f", ""};
    return CompactEncodingMismatch(image, function, encoding);
}

constexpr std::uint32_t kSaveX20X19 = 0xa9be4ff4;       // stp x20, x19, [sp, #-32]!
constexpr std::uint32_t kSaveFrameRecord = 0xa9017bfd;  // stp x29, x30, [sp, #16]
constexpr std::uint32_t kPointX29 = 0x910043fd;         // add x29, sp, #16
constexpr std::uint32_t kMoveW8 = 0x2a0003e8;           // mov w8, w0
constexpr std::uint32_t kReserve32 = 0xd10083ff;        // sub sp, sp, #32
constexpr std::uint32_t kRelease32 = 0x910083ff;        // add sp, sp, #32
constexpr std::uint32_t kReturn = 0xd65f03c0;           // ret

TEST(CompactEncodings, Arm64PrologueMustBearOutTheEncoding) {
    const std::vector<std::uint8_t> framed = Arm64({kSaveX20X19, kSaveFrameRecord, kPointX29, kMoveW8, kReturn});
    // The same saves, x29 never pointed at them: the code the cross-build's
    // compiler makes without -fno-omit-frame-pointer.
    const std::vector<std::uint8_t> unframed = Arm64({kSaveX20X19, kSaveFrameRecord, kMoveW8, kReturn});
    const std::vector<std::uint8_t> leaf = Arm64({kReserve32, kMoveW8, kRelease32, kReturn});
    const struct {
        const char* what;
        const std::vector<std::uint8_t>& code;
        std::uint32_t encoding;
        const char* refusal;  // empty: accepted
    } cases[] = {
        {"frame saving x19, x20", framed, 0x04000001, ""},
        {"frame saving nothing", framed, 0x04000000, "saves x19, which the encoding does not restore"},
        {"frame saving x21, x22 too", framed, 0x04000003, "restores x21"},
        {"frame without x29 set", unframed, 0x04000001, "never points x29"},
        {"frameless for a framed function", framed, 0x02000000, "saves x30"},
        {"frameless of 32 bytes", leaf, 0x02002000, ""},
        {"frameless of 16 bytes", leaf, 0x02001000, "16 bytes of stack, but the function uses 32"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string verdict = Verdict("arm64", c.code, c.encoding);
        if (*c.refusal == '\0') {
            EXPECT_EQ(verdict, "");
        } else {
            EXPECT_NE(verdict.find(c.refusal), std::string::npos) << verdict;
        }
    }
}

TEST(CompactEncodings, X86_64PrologueMustBearOutTheEncoding) {
    // push rbp; mov rsp, rbp; push r15; push r14; push rbx; push rax; ... ret
    const std::vector<std::uint8_t> framed = {0x55, 0x48, 0x89, 0xe5, 0x41, 0x57, 0x41, 0x56, 0x53, 0x50, 0xc3};
    // push rbx; sub $16, rsp; ... ret
    const std::vector<std::uint8_t> frameless = {0x53, 0x48, 0x83, 0xec, 0x10, 0xc3};
    // push rbp; push r15; push r14; push r12; push rbx; sub $1072, rsp; ... ret:
    // rbp saved as any callee-saved register, in a function without a frame.
    const std::vector<std::uint8_t> saves_rbp = {0x55, 0x41, 0x57, 0x41, 0x56, 0x41, 0x54, 0x53,
                                                 0x48, 0x81, 0xec, 0x30, 0x04, 0x00, 0x00, 0xc3};
    const struct {
        const char* what;
        const std::vector<std::uint8_t>& code;
        std::uint32_t encoding;
        const char* refusal;
    } cases[] = {
        // Upwards from rbp - 24: rbx (1), r14 (4), r15 (5).
        {"frame saving rbx, r14, r15", framed, 0x01030161, ""},
        {"frame naming r12 for r14", framed, 0x01030151, "do not match"},
        {"frame saving nothing", framed, 0x01000000, "does not restore"},
        {"frame without rbp set", frameless, 0x01000000, "never points rbp"},
        // 32 bytes: the return address, rbx and 16.
        {"frameless of 32 bytes saving one", frameless, 0x02040400, ""},
        {"frameless of 40 bytes", frameless, 0x02050400, "uses 32 bytes"},
        {"frameless saving none", frameless, 0x02040000, "saves 1"},
        // 1120 bytes: the return address, five registers and 1072. From the
        // lowest address up rbx, r12, r14, r15, rbp: permutation digits
        // 0, 0, 1, 1, 1 of radices 6 to 2, which is 9; with a personality
        // and a language-specific data area, as a linker writes it.
        {"frameless saving rbp among five", saves_rbp, 0x528c1409, ""},
        {"frameless saving five in another order", saves_rbp, 0x028c1408, "do not match"},
        {"frameless saving four of five", saves_rbp, 0x028c1009, "saves 5"},
        {"frameless permutation out of range", saves_rbp, 0x028c17ff, "out of range"},
        {"stack size read from the prologue", saves_rbp, 0x030b1409, ""},
        {"stack size read past the end", saves_rbp, 0x03101409, "beyond the function's end"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string verdict = Verdict("x86_64", c.code, c.encoding);
        if (*c.refusal == '\0') {
            EXPECT_EQ(verdict, "");
        } else {
            EXPECT_NE(verdict.find(c.refusal), std::string::npos) << verdict;
        }
    }
}

}  // namespace
