// The arm64 imports bound by the processor: the variadic routines through
// adapters from Apple's convention, and the flush of the instruction cache
// that Apple's code asks for after writing code.
#include "loading/macho/Arm64Variadics.h"
#include "loading/macho/LinuxImports.h"

namespace simhost::macho {

namespace {

void InvalidateInstructionCache(void* start, std::size_t size) {
    char* const first = static_cast<char*>(start);
    __builtin___clear_cache(first, first + size);
}

}  // namespace

void* ProcessorImport(const std::string& name) {
    if (name == "snprintf") return apple_arm64::Snprintf();
    if (name == "vfprintf") return apple_arm64::Vfprintf();
    if (name == "sys_icache_invalidate") return reinterpret_cast<void*>(&InvalidateInstructionCache);
    return nullptr;
}

}  // namespace simhost::macho
