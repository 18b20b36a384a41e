# Flags chosen by compiler, so that the same files build with GCC and Clang
# (Linux, mingw-w64, macOS) and with Visual Studio's compiler.

if(MSVC)
    # Standard C++ as written, C++ exceptions, UTF-8 sources.
    add_compile_options(/permissive- /EHsc /utf-8)
endif()

# Code for a Mac keeps frame records, as Apple's compiler does by default and
# the cross-build's compiler does not: Apple's arm64 ABI wants x29 to address
# a valid frame record at all times, and the unwinder describes a function by
# its frame record (a compact unwind entry). Without one a function falls back
# to a DWARF description, which an exception may not get through. With
# -fno-omit-frame-pointer clang keeps frame records everywhere on x86_64 and
# in every function that calls another on arm64, as Apple's driver does on
# each. Apple's driver also asks for asynchronous unwind tables; the
# cross-build's compiler (LLVM 16) then describes arm64 epilogues in DWARF
# too, which compact entries cannot hold, and most functions would fall back
# to DWARF again: not asked for here.
if(APPLE)
    add_compile_options(-fno-omit-frame-pointer)
endif()

# The warning level every target of ours is built with.
function(dorvane_warnings target)
    if(MSVC)
        target_compile_options(${target} PRIVATE /W4)
        if(DORVANE_WERROR)
            target_compile_options(${target} PRIVATE /WX)
        endif()
    else()
        target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                                 -Wno-sign-conversion)
        if(DORVANE_WERROR)
            target_compile_options(${target} PRIVATE -Werror)
        endif()
    endif()
endfunction()

# What ships is ISO C++ and nothing else: a GNU extension is an error even
# where warnings are not, since Visual Studio's compiler would refuse it.
function(dorvane_iso_only target)
    if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        target_compile_options(${target} PRIVATE -pedantic-errors)
    endif()
endfunction()
