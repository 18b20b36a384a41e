// The x86_64 imports bound by the processor: none, as macOS and Linux
// share the x86_64 calling convention, variadic calls and va_list
// included, so the C library's own routines serve.
#include "loading/macho/LinuxImports.h"

namespace simhost::macho {

void* ProcessorImport(const std::string&) { return nullptr; }

}  // namespace simhost::macho
