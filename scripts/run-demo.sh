#!/usr/bin/env bash
# Installs what is missing, builds the cash desk, copies it into the demo
# folder beside its demo config.ini and starts it there in test mode.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BUILD="${BUILD_DIR:-build}"
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$BUILD" -j "${JOBS:-$(nproc)}" --target vendra
DEMO="${DEMO_DIR:-$PWD/demo/run}"
mkdir -p "$DEMO"
cp -f demo/config.ini "$DEMO/config.ini"
install -m 0755 "$BUILD/app/vendra" "$DEMO/vendra"
cd "$DEMO"
exec ./vendra test "$@"
