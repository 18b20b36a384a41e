// The arm64 imports bound by the processor: the variadic routines, through
// adapters from Apple's convention.
#include "loading/macho/Arm64Variadics.h"
#include "loading/macho/LinuxImports.h"

namespace simhost::macho {

void* ProcessorImport(const std::string& name) {
    if (name == "snprintf") return apple_arm64::Snprintf();
    if (name == "vfprintf") return apple_arm64::Vfprintf();
    return nullptr;
}

}  // namespace simhost::macho
