#!/usr/bin/env bash
# Installs what is missing, builds the cash desk, the data-file writer and
# the stand-in of the TrSys card terminal library, installs the desk into the
# demo folder without its debug information inside (kept beside it in
# vendra.debug) beside its demo config.ini and the terminal (trsys/trposx.dll
# with its script trsys/setup.txt), writes the demo goods and cashiers into
# the folder's exchange/ (where start-up reads the last received data files)
# and starts the desk in test mode (a touch layout chosen by CASH_MODE in a
# window of the screen's size).
# Arguments go to the desk: "bash scripts/run-demo.sh auth=123456" logs in.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BUILD="${BUILD_DIR:-build}"
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$BUILD" -j "${JOBS:-$(nproc)}" --target vendra datafilewriter_program trposx
DEMO="${DEMO_DIR:-$PWD/demo/run}"
mkdir -p "$DEMO"
cp -f demo/config.ini "$DEMO/config.ini"
# CASH_MODE=TOUCH_SCREEN, TOUCH_SCREEN_1 or ZK2W_SCREEN starts that layout in
# a window of the screen's size ("nowm"): its keys need more than 600 x 440.
WINDOW=test
case "${CASH_MODE:-USUAL_SCREEN}" in
USUAL_SCREEN) ;;
TOUCH_SCREEN | TOUCH_SCREEN_1 | ZK2W_SCREEN) WINDOW=nowm ;;
*) echo "run-demo: CASH_MODE is USUAL_SCREEN, TOUCH_SCREEN, TOUCH_SCREEN_1 or ZK2W_SCREEN" >&2; exit 2 ;;
esac
sed -i "s/^CashMode=.*/CashMode=${CASH_MODE:-USUAL_SCREEN}/" "$DEMO/config.ini"
# Without its debug information inside (kept beside it in vendra.debug).
bash scripts/install-program.sh "$BUILD/app/vendra" "$DEMO/vendra"
mkdir -p "$DEMO/trsys"
install -m 0755 "$BUILD/platform/trposx/libtrposx.so" "$DEMO/trsys/trposx.dll"
cp -f demo/trsys/setup.txt "$DEMO/trsys/setup.txt"
"$BUILD/tools/datafilewriter/datafilewriter" "$DEMO/exchange" demo/data/goods.json demo/data/users.json
cd "$DEMO"
exec ./vendra "$WINDOW" "$@"
