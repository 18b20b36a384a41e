#include "loading/macho/Arm64Variadics.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "loading/macho/LinuxImports.h"
#include "services/Services.h"

#if !defined(__aarch64__) || !defined(__linux__)
#error "Apple's arm64 calls are adapted only in an aarch64 Linux process"
#endif

namespace {

// The va_list of glibc's aarch64 <stdarg.h>: where the arguments on the
// stack continue, and how far into the saved registers the next general
// and vector argument lie, counted up to 0 from below. Offsets of 0 say that every register
// argument has been taken, so each argument is read from the stack, one
// 8-byte slot each for every type up to 8 bytes: Apple's layout.
struct GlibcVaList {
    const void* stack;
    void* general_top;
    void* vector_top;
    int general_offset;
    int vector_offset;
};
static_assert(sizeof(GlibcVaList) == sizeof(std::va_list), "glibc's aarch64 va_list");

std::va_list OverSlots(const std::uint64_t* slots) {
    const GlibcVaList list{slots, nullptr, nullptr, 0, 0};
    std::va_list args;
    std::memcpy(&args, &list, sizeof(args));
    return args;
}

}  // namespace

// The routines the entry stubs below end in: the named arguments as they
// came, then the address of the first variadic slot.
extern "C" int dorvane_snprintf_from_slots(char* buffer, std::size_t size, const char* format,
                                           const std::uint64_t* slots) {
    return std::vsnprintf(buffer, size, format, OverSlots(slots));
}

extern "C" int dorvane_host_sprintf_from_slots(A_char* buffer, const A_char* format, const std::uint64_t* slots) {
    return simhost::ServeSprintf(buffer, format, OverSlots(slots));
}

// At a call's entry the stack pointer addresses its first stack argument,
// which for Apple's code is the first variadic one: each stub hands that
// address on, in the register after the named arguments, to the routine
// above, which it enters with the stack untouched. The stubs are global
// symbols (hidden from other modules): the linker would give two local
// labels of one section the same address-table entry.
extern "C" int dorvane_apple_snprintf(char* buffer, std::size_t size, const char* format, ...);
extern "C" int dorvane_apple_host_sprintf(A_char* buffer, const A_char* format, ...);
asm(R"(
    .text
    .p2align 2
    .globl dorvane_apple_snprintf
    .hidden dorvane_apple_snprintf
    .type dorvane_apple_snprintf, %function
dorvane_apple_snprintf:
    mov x3, sp
    b dorvane_snprintf_from_slots
    .size dorvane_apple_snprintf, . - dorvane_apple_snprintf

    .p2align 2
    .globl dorvane_apple_host_sprintf
    .hidden dorvane_apple_host_sprintf
    .type dorvane_apple_host_sprintf, %function
dorvane_apple_host_sprintf:
    mov x2, sp
    b dorvane_host_sprintf_from_slots
    .size dorvane_apple_host_sprintf, . - dorvane_apple_host_sprintf
)");

namespace simhost::macho::apple_arm64 {

namespace {

// Apple's va_list is the address of the slots, so no stub is needed.
int AppleVfprintf(std::FILE* file, const char* format, const std::uint64_t* slots) {
    return std::vfprintf(file, format, OverSlots(slots));
}

}  // namespace

void* Snprintf() { return Address(&dorvane_apple_snprintf); }
void* Vfprintf() { return Address(&AppleVfprintf); }

void AdaptCallbacks(PF_UtilCallbacks& utils) { utils.ansi.sprintf = &dorvane_apple_host_sprintf; }

}  // namespace simhost::macho::apple_arm64
