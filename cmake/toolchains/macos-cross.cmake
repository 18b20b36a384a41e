# Cross-build the macOS plug-in bundle on Linux. The compiler is the driver
# in cmake/macos-cross/, which Zig and LLVM's tools stand behind; the rest of
# the build is the one a Mac runs, CMAKE_OSX_ARCHITECTURES included.
set(CMAKE_SYSTEM_NAME Darwin)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_CXX_COMPILER "${CMAKE_CURRENT_LIST_DIR}/../macos-cross/c++")
# No Xcode here: the driver brings the SDK's headers and stubs.
set(CMAKE_OSX_SYSROOT "" CACHE PATH "")
# Nor an SDK per architecture for a universal build: one empty entry each.
list(LENGTH CMAKE_OSX_ARCHITECTURES dorvane_arch_count)
if(dorvane_arch_count GREATER 1)
    string(REPEAT ";" ${dorvane_arch_count} dorvane_no_sysroots)
    string(SUBSTRING "${dorvane_no_sysroots}" 1 -1 dorvane_no_sysroots)
    set(CMAKE_APPLE_ARCH_SYSROOTS "${dorvane_no_sysroots}" CACHE INTERNAL "")
endif()

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Libraries of objects that hold every architecture, as Apple's tools make them.
# Set, not cached: a build tree configured before keeps no other archiver.
set(CMAKE_AR "${CMAKE_CURRENT_LIST_DIR}/../macos-cross/ar")
set(CMAKE_RANLIB "${CMAKE_AR}")
# LLVM's tools of the release toolchain.sh pins, as the driver takes them.
file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/../macos-cross/toolchain.sh" dorvane_lld_version
     REGEX "^DORVANE_LLD_VERSION=")
string(REGEX REPLACE "^DORVANE_LLD_VERSION=\"([0-9]+)\"$" "\\1" dorvane_lld_version "${dorvane_lld_version}")
find_program(CMAKE_INSTALL_NAME_TOOL NAMES llvm-install-name-tool-${dorvane_lld_version} NO_CACHE)

# CMake's own checks stop at a library: they need only the compiler, and a
# link would take in the C++ runtime and libSystem's stub for nothing.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
