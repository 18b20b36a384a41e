# GoogleTest for the test programs: an installed package when there is one
# for the target, else built from the sources Debian ships (as a cross-build
# needs, since the installed one is built for this machine): its two
# libraries from their single sources, since its own CMake files want a C
# compiler, which the Mac cross-build lacks.
find_package(GTest CONFIG QUIET)
if(NOT GTest_FOUND AND NOT TARGET gtest)
    set(DORVANE_GTEST_SOURCE "/usr/src/googletest" CACHE PATH "GoogleTest sources, as Debian ships them")
    set(gtest_dir "${DORVANE_GTEST_SOURCE}/googletest")
    if(NOT EXISTS "${gtest_dir}/src/gtest-all.cc")
        message(FATAL_ERROR "GoogleTest is neither installed for this target nor in ${DORVANE_GTEST_SOURCE}; "
                            "install it (scripts/install-deps native) or set DORVANE_GTEST_SOURCE")
    endif()
    add_library(gtest STATIC EXCLUDE_FROM_ALL "${gtest_dir}/src/gtest-all.cc")
    target_include_directories(gtest SYSTEM PUBLIC "${gtest_dir}/include")
    target_include_directories(gtest PRIVATE "${gtest_dir}")
    # Threads: a flag on Linux; in the C library on a Mac, and Windows's own.
    if(NOT WIN32 AND NOT APPLE)
        find_package(Threads REQUIRED)
        target_link_libraries(gtest PUBLIC Threads::Threads)
    endif()
    add_library(gtest_main STATIC EXCLUDE_FROM_ALL "${gtest_dir}/src/gtest_main.cc")
    target_link_libraries(gtest_main PUBLIC gtest)
    add_library(GTest::gtest ALIAS gtest)
    add_library(GTest::gtest_main ALIAS gtest_main)
endif()
include(GoogleTest)
