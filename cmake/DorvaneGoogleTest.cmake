# GoogleTest for the test programs: an installed package when there is one
# for the target, else built from the sources Debian ships (as a cross-build
# needs, since the installed one is built for this machine).
find_package(GTest CONFIG QUIET)
if(NOT GTest_FOUND)
    set(DORVANE_GTEST_SOURCE "/usr/src/googletest" CACHE PATH "GoogleTest sources, as Debian ships them")
    if(NOT EXISTS "${DORVANE_GTEST_SOURCE}/CMakeLists.txt")
        message(FATAL_ERROR "GoogleTest is neither installed for this target nor in ${DORVANE_GTEST_SOURCE}; "
                            "install it (scripts/install-deps native) or set DORVANE_GTEST_SOURCE")
    endif()
    if(APPLE)
        # The Mac's C library does all GoogleTest asks of one, and its own
        # CMake files want a C compiler, which the Mac cross-build lacks: its
        # two libraries from their single sources.
        set(gtest_dir "${DORVANE_GTEST_SOURCE}/googletest")
        add_library(gtest STATIC EXCLUDE_FROM_ALL "${gtest_dir}/src/gtest-all.cc")
        target_include_directories(gtest SYSTEM PUBLIC "${gtest_dir}/include")
        target_include_directories(gtest PRIVATE "${gtest_dir}")
        add_library(gtest_main STATIC EXCLUDE_FROM_ALL "${gtest_dir}/src/gtest_main.cc")
        target_link_libraries(gtest_main PUBLIC gtest)
        add_library(GTest::gtest ALIAS gtest)
        add_library(GTest::gtest_main ALIAS gtest_main)
    else()
        set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
        set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
        add_subdirectory("${DORVANE_GTEST_SOURCE}" "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL SYSTEM)
    endif()
endif()
include(GoogleTest)
