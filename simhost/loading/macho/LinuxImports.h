// What the bundle's imports from macOS's libSystem are bound to on Linux.
// Most imports bind straight to glibc's or libgcc's function of the same
// name; the few where macOS differs get a shim or data laid out as macOS
// lays it out, and those whose calls the processors' conventions pass
// differently are bound by each processor's own list.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

namespace simhost::macho {

// The data imports point into, laid out as macOS has it; held by the
// loaded bundle for as long as its code may read it.
struct MacSystemData {
    MacSystemData();

    // __stderrp: macOS's standard error is a variable holding the FILE*.
    std::FILE* standard_error;
    // _DefaultRuneLocale: the C locale's character-type table, which
    // macOS's <ctype.h> reads inline (the C++ runtime's demangler does).
    alignas(8) std::array<std::uint32_t, 802> rune_locale;
};

// The address the import `symbol` (spelled as the Mach-O file spells it,
// with its leading underscore) binds to. Throws MachOError naming the
// import when Linux has no equivalent.
void* LinuxAddressOf(const std::string& symbol, MacSystemData& data);

// A function's address, as an import is bound to it.
template <typename Function>
void* Address(Function* function) {
    return reinterpret_cast<void*>(function);
}

// The imports bound differently on each processor (X86_64Imports.cpp,
// Arm64Imports.cpp): the address for `name` (without its leading
// underscore), or null when it is not one of them.
void* ProcessorImport(const std::string& name);

}  // namespace simhost::macho
