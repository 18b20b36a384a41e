// Apple's arm64 code passes every variadic argument on the stack, one
// 8-byte slot each, and its va_list is a plain pointer to those slots;
// Linux on the same processor passes variadic arguments as it passes named
// ones, in registers first, with a va_list that says where each kind went.
// A routine of this process that Apple's code calls with variadic
// arguments (or a va_list) is reached through one of these adapters, which
// take the call by Apple's convention and make it by this process's.
#pragma once

#include "AE_EffectCB.h"

namespace simhost::macho::apple_arm64 {

// The C library's snprintf and vfprintf, as Apple's code calls them.
void* Snprintf();
void* Vfprintf();

// `utils` with its variadic callbacks (the sprintf of the ANSI group)
// replaced by adapters to the same services, so that the host serves and
// traces each call as it does for a native caller.
void AdaptCallbacks(PF_UtilCallbacks& utils);

}  // namespace simhost::macho::apple_arm64
