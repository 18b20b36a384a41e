# Cross-build for 64-bit Arm Linux with Debian's cross g++; the programs it
# builds run under qemu's user-mode emulator, so CTest runs them here. Its
# purpose is the simulated host on the processor Apple silicon has, running
# the arm64 code of a macOS bundle.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# -L: the C library and loader the programs were linked against.
find_program(DORVANE_QEMU_AARCH64 NAMES qemu-aarch64 qemu-aarch64-static REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${DORVANE_QEMU_AARCH64};-L;/usr/aarch64-linux-gnu")
