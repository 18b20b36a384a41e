/*
 * Returns the Architecture of the processor this code is compiled for; any other processor fails
 * the build.
 */
#include "loading/macho/Architecture.h"

namespace simhost::macho {

const Architecture& NativeArchitecture() {
#if defined(__x86_64__)
    return X86_64();
#elif defined(__aarch64__)
    return Arm64();
#else
#error "the Mach-O loader runs x86_64 or arm64 code, on the same processor"
#endif
}

}  // namespace simhost::macho
