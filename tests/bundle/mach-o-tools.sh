# The Mach-O tools the bundle checks read with, sourced by them; POSIX sh.
# On a Mac its own (LLVM's when on the PATH, else Xcode's of the same
# names); elsewhere LLVM's of the release the cross-build pins, no other.
. "$(dirname "$0")/../../cmake/macos-cross/toolchain.sh"
mach_o_tool() {
    if [ "$(uname -s)" = Darwin ]; then
        if command -v "llvm-$1" >/dev/null 2>&1; then echo "llvm-$1"; else echo "$1"; fi
    else
        dorvane_llvm_tool "$1"
    fi
}
