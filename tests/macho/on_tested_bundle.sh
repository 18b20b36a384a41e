#!/bin/sh
# dorvane-host run on the bundle whose code these tests run, which the build
# that made it names in DORVANE_TESTED_BUNDLE when it runs them.
# Usage: on_tested_bundle.sh DORVANE_HOST OPTIONS...   (adds --plugin BUNDLE)
# DORVANE_EMULATOR, when set, is the command that runs DORVANE_HOST (qemu
# for a host built for another processor).
set -eu
host="$1"
shift
: "${DORVANE_TESTED_BUNDLE:?names no bundle: these tests run through the ctest of the macOS build that made it}"
exec ${DORVANE_EMULATOR:-} "$host" "$@" --plugin "$DORVANE_TESTED_BUNDLE"
