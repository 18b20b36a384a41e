# The programs a cross-build runs on the build machine (the property list
# generator, the bundle checks, and for a macOS build the simulated host
# with the tests it runs the bundle's code in), built by that machine's own
# compilers in a nested build of this tree. Included from the top level
# when cross-building.
include(ExternalProject)

# A nested cross-build of an outer one is given the outer build's generator,
# and runs nothing else of the build machine's.
if(DORVANE_PIPL_GENERATOR)
    return()
endif()
# Its own by default. Nothing in it depends on the cross-build that starts
# it, so cross-builds of the same sources with the same warnings setting may
# share one (scripts/test-all gives its two macOS builds one): the second
# finds it built.
set(DORVANE_BUILD_MACHINE_DIR "${CMAKE_BINARY_DIR}/build-machine" CACHE PATH
    "The nested build of the programs this machine runs for the cross-build")
set(DORVANE_PIPL_GENERATOR "${DORVANE_BUILD_MACHINE_DIR}/tools/pipl/dorvane-pipl")
set(dorvane_build_machine_programs "${DORVANE_PIPL_GENERATOR}")

# The bundle checks (and GoogleTest under them) only for a tested macOS build:
# a Windows build has no bundle to check.
set(dorvane_runs_bundle_code OFF)
if(APPLE AND DORVANE_TESTS)
    set(dorvane_build_machine_tests ON)
    set(DORVANE_BUNDLE_FILES_CHECK "${DORVANE_BUILD_MACHINE_DIR}/tests/bundle/mac_bundle_files_tests")
    set(DORVANE_UNWIND_TABLES_CHECK "${DORVANE_BUILD_MACHINE_DIR}/tests/bundle/check_unwind_tables")
    set(DORVANE_UNWIND_TABLES_TESTS "${DORVANE_BUILD_MACHINE_DIR}/tests/bundle/unwind_tables_tests")
    list(APPEND dorvane_build_machine_programs "${DORVANE_BUNDLE_FILES_CHECK}" "${DORVANE_UNWIND_TABLES_CHECK}"
         "${DORVANE_UNWIND_TABLES_TESTS}")
    # The bundle's x86_64 code runs on this machine in the simulated host:
    # the nested build also builds the host and the integration tests
    # (the press, its faults and bounds, the render) with the bundle as
    # their plug-in, beside a Linux build of it to compare with. Their
    # cases are this build's tests too, so a fault only the macOS build
    # has fails here. They load the bundle this build names for them, here
    # and in the arm64 build (cmake/DorvaneArm64Code.cmake).
    set(dorvane_runs_bundle_code ON)
    set(dorvane_tested_bundle_file "${CMAKE_BINARY_DIR}/TestedBundle.cmake")
    file(GENERATE OUTPUT "${dorvane_tested_bundle_file}"
         CONTENT "set(ENV{DORVANE_TESTED_BUNDLE} [==[$<TARGET_BUNDLE_DIR:Dorvane>]==])\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES
        "${dorvane_tested_bundle_file}" "${DORVANE_BUILD_MACHINE_DIR}/tests/CTestTestfile.cmake")
else()
    set(dorvane_build_machine_tests OFF)
endif()

ExternalProject_Add(build_machine_programs
    SOURCE_DIR "${PROJECT_SOURCE_DIR}"
    BINARY_DIR "${DORVANE_BUILD_MACHINE_DIR}"
    # Not optimised: the programs and tests run for seconds, and the
    # optimiser would take most of this build's time.
    CMAKE_ARGS -DDORVANE_BUILD_MACHINE_PROGRAMS=ON -DCMAKE_BUILD_TYPE=
               -DDORVANE_WERROR=${DORVANE_WERROR} -DDORVANE_TESTS=${dorvane_build_machine_tests}
               -DDORVANE_RUNS_BUNDLE_CODE=${dorvane_runs_bundle_code}
    # The nested build decides itself whether anything changed.
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${dorvane_build_machine_programs}
    INSTALL_COMMAND "")

if(dorvane_runs_bundle_code AND DORVANE_BUNDLE_HAS_ARM64)
    include(DorvaneArm64Code)
endif()
