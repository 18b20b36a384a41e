#!/bin/sh
# Compares the unwind check's reading of a macOS code file with LLVM's:
#   compare_unwind_lists.sh CHECK CODE "ARCHITECTURES"
# For each architecture, every entry llvm-objdump lists in __unwind_info
# must begin at a function the check found, and each function's encoding,
# as `CHECK --list` reads it, must be that of the last entry llvm-objdump
# lists at or before the function's start.
set -eu
check="$1"
code="$2"
architectures="$3"
. "$(dirname "$0")/mach-o-tools.sh"
objdump=$(mach_o_tool objdump)

ours=$("$check" --list "$code")
failures=0
for arch in $architectures; do
    # "[3]: function offset=0x00001f30, encoding[1]=0x01000000" in a
    # compressed page, "encoding=0x..." in a regular one.
    theirs=$("$objdump" --macho --unwind-info --arch="$arch" "$code" |
        sed -n 's/.*function offset=0x\([0-9a-fA-F]*\), encoding[^=]*=0x\([0-9a-fA-F]*\).*/\1 \2/p')
    if [ -z "$theirs" ]; then
        echo "FAIL: $arch: llvm-objdump lists no unwind entries"
        failures=$((failures + 1))
        continue
    fi
    printf '%s\n' "$ours" | awk -v arch="$arch" '$1 == arch { print $2, $3 }' >"${TMPDIR:-/tmp}/dorvane-unwind-ours.$$"
    report=$(printf '%s\n' "$theirs" | awk -v arch="$arch" -v ours="${TMPDIR:-/tmp}/dorvane-unwind-ours.$$" '
        function value(hex,    digits, i, n) {
            sub(/^0x/, "", hex)
            digits = "0123456789abcdef"
            n = 0
            for (i = 1; i <= length(hex); i++) n = n * 16 + index(digits, tolower(substr(hex, i, 1))) - 1
            return n
        }
        { entry_at[NR] = value($1); entry_encoding[NR] = "0x" tolower($2); entries = NR }
        END {
            functions = 0
            while ((getline line < ours) > 0) {
                split(line, field, " ")
                start = value(field[1])
                is_start[start] = 1
                functions++
                while (next_entry < entries && entry_at[next_entry + 1] <= start) next_entry++
                expected = next_entry > 0 ? entry_encoding[next_entry] : "none"
                if (field[2] != expected) {
                    printf "FAIL: %s: the function at %s: the check reads %s, llvm-objdump %s\n", arch, field[1], field[2], expected
                    failed++
                }
            }
            for (i = 1; i <= entries; i++) {
                if (!(entry_at[i] in is_start)) {
                    printf "FAIL: %s: llvm-objdump lists an entry at 0x%x, where the check finds no function\n", arch, entry_at[i]
                    failed++
                }
            }
            if (functions == 0) { printf "FAIL: %s: the check lists no functions\n", arch; failed++ }
            printf "%s: %d functions, %d entries, %d disagreements\n", arch, functions, entries, failed
        }')
    rm -f "${TMPDIR:-/tmp}/dorvane-unwind-ours.$$"
    printf '%s\n' "$report"
    case "$report" in *FAIL:*) failures=$((failures + 1)) ;; esac
done
[ "$failures" -eq 0 ] || { echo "the unwind check and llvm-objdump disagree on $code"; exit 1; }
