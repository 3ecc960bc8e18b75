#!/usr/bin/env bash
# Installs what is missing, builds the cash desk and the data-file writer,
# copies the desk into the demo folder beside its demo config.ini, writes
# the demo goods and cashier into the folder's exchange/ (where start-up
# reads the last received data files) and starts the desk in test mode.
# Arguments go to the desk: "bash scripts/run-demo.sh auth=123456" logs in.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BUILD="${BUILD_DIR:-build}"
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$BUILD" -j "${JOBS:-$(nproc)}" --target vendra datafilewriter_program
DEMO="${DEMO_DIR:-$PWD/demo/run}"
mkdir -p "$DEMO"
cp -f demo/config.ini "$DEMO/config.ini"
install -m 0755 "$BUILD/app/vendra" "$DEMO/vendra"
"$BUILD/tools/datafilewriter/datafilewriter" "$DEMO/exchange" demo/data/goods.json demo/data/users.json
cd "$DEMO"
exec ./vendra test "$@"
