#!/usr/bin/env bash
# Installs a built program as a till runs it: without its debug information
# inside (the desk hashes its own file at every start, and a RelWithDebInfo
# build carries some 80 MB of it), the debug information kept beside it in
# PROGRAM.debug, where gdb finds it through the program's debug link.
#   bash scripts/install-program.sh BUILT_PROGRAM INSTALLED_PROGRAM
set -euo pipefail
built="$1"
installed="$2"
objcopy --only-keep-debug "$built" "$installed.debug"
chmod 0644 "$installed.debug"
objcopy --strip-debug --add-gnu-debuglink="$installed.debug" "$built" "$installed.new"
chmod 0755 "$installed.new"
mv -f "$installed.new" "$installed"
