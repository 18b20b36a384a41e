# A universal bundle's arm64 code run on this machine: the simulated host,
# dorvane-host and the integration tests built for 64-bit Arm Linux (with
# a build of the plug-in for that Linux beside them) in a nested build of
# this tree, and run by CTest under qemu with the bundle as their plug-in.
# Their cases are this build's tests, named macos_arm64_code.…, so a fault
# only the arm64 code has fails here. Included by DorvaneBuildMachine for
# a tested macOS build with an arm64 slice.
set(DORVANE_ARM64_LINUX_DIR "${CMAKE_BINARY_DIR}/arm64-linux")
ExternalProject_Add(arm64_linux_programs
    SOURCE_DIR "${PROJECT_SOURCE_DIR}"
    BINARY_DIR "${DORVANE_ARM64_LINUX_DIR}"
    # Itself a cross-build: it takes this build's property list generator
    # rather than building one more for this machine. Optimised a little:
    # under the emulator -O1 runs the tests nearly as fast as -O3 (12 s
    # against 11), and compiles in two thirds of the time.
    CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/toolchains/aarch64-linux.cmake
               -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O1 -DNDEBUG" -DDORVANE_WERROR=${DORVANE_WERROR}
               -DDORVANE_RUNS_BUNDLE_CODE=ON
               -DDORVANE_PIPL_GENERATOR=${DORVANE_PIPL_GENERATOR}
    DEPENDS build_machine_programs
    BUILD_ALWAYS ON
    INSTALL_COMMAND "")
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${DORVANE_ARM64_LINUX_DIR}/tests/CTestTestfile.cmake")
