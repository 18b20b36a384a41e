// The x86_64 imports bound by the processor: macOS and Linux share the
// x86_64 calling convention, variadic calls and va_list included, so the C
// library's own routines serve.
#include <dlfcn.h>

#include "loading/macho/LinuxImports.h"

namespace simhost::macho {

void* ProcessorImport(const std::string& name) {
    if (name == "snprintf" || name == "vfprintf") return dlsym(RTLD_DEFAULT, name.c_str());
    return nullptr;
}

}  // namespace simhost::macho
