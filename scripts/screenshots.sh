#!/usr/bin/env bash
# Walks the demo road on the program as built, under a private X server, and
# saves one picture per main screen: login, the receipt with its lines, a
# message, the close-receipt screen and cash in/out.
#   bash scripts/screenshots.sh [BUILD_DIR [OUT_DIR]]
# BUILD_DIR (build) holds app/vendra and the data-file writer; the pictures go
# to OUT_DIR (BUILD_DIR/screenshots). Every step waits for the program's log
# line or window, never for a fixed time.
set -euo pipefail
SOURCE="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="$(cd "${1:-$SOURCE/build}" && pwd)"
OUT="${2:-$BUILD/screenshots}"
mkdir -p "$OUT"
OUT="$(cd "$OUT" && pwd)"

if [ "${SCREENSHOTS_INSIDE_X:-}" != 1 ]; then
    for tool in xvfb-run xdotool import; do
        command -v "$tool" >/dev/null || { echo "screenshots: $tool is missing (bash scripts/setup.sh)" >&2; exit 1; }
    done
    export SCREENSHOTS_INSIDE_X=1
    exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$BUILD" "$OUT"
fi

# A desk folder as scripts/run-demo.sh prepares it, private to this run
# (the single-instance keys live under its TMPDIR).
DESK="$(mktemp -d)"
PID=
cleanup() {
    if [ -n "$PID" ] && kill -0 "$PID" 2>/dev/null; then
        kill "$PID"
        wait "$PID" 2>/dev/null || true
    fi
    rm -rf "$DESK"
}
# The run's log stays beside the pictures for whoever reads them.
trap 'cp -f "$LOG" "$OUT/vendra.log" 2>/dev/null || true; cleanup' EXIT
mkdir -p "$DESK/tmp" "$DESK/runtime"
chmod 700 "$DESK/runtime"
cp "$SOURCE/demo/config.ini" "$DESK/config.ini"
install -m 0755 "$BUILD/app/vendra" "$DESK/vendra"
"$BUILD/tools/datafilewriter/datafilewriter" "$DESK/exchange" "$SOURCE/demo/data/goods.json" \
    "$SOURCE/demo/data/users.json" >/dev/null
LOG="$DESK/log/vendra.log"

(cd "$DESK" && TMPDIR="$DESK/tmp" XDG_RUNTIME_DIR="$DESK/runtime" QT_QPA_PLATFORM=xcb exec ./vendra test) \
    >"$DESK/output.txt" 2>&1 &
PID=$!

fail() {
    echo "screenshots: $1" >&2
    echo "--- program output ---" >&2
    cat "$DESK/output.txt" >&2 || true
    echo "--- log ---" >&2
    tail -n 40 "$LOG" >&2 || true
    exit 1
}

# Polls until the command succeeds (60 s at most).
until_true() {
    local what="$1"
    shift
    local tries=0
    until "$@"; do
        kill -0 "$PID" 2>/dev/null || fail "the program ended while waiting for $what"
        tries=$((tries + 1))
        [ "$tries" -lt 600 ] || fail "no $what"
        sleep 0.1
    done
}
# The log is Windows-1251; patterns are given in UTF-8.
log_count() {
    if [ -f "$LOG" ]; then iconv -f WINDOWS-1251 -t UTF-8 "$LOG" | { grep -a -c -F -- "$1" || true; }; else echo 0; fi
}
log_has_more() { [ "$(log_count "$1")" -gt "$2" ]; }
# Waits for the next log line holding the text (counted from now).
MARK_TEXT=
MARK_COUNT=0
mark() {
    MARK_TEXT="$1"
    MARK_COUNT="$(log_count "$1")"
}
wait_mark() { until_true "log line \"$MARK_TEXT\"" log_has_more "$MARK_TEXT" "$MARK_COUNT"; }

find_window() { WINDOW="$(xdotool search --name '^Tessaro Vendra$' 2>/dev/null | head -n 1)"; [ -n "$WINDOW" ]; }
until_true "log line \"initialization process finished\"" log_has_more "initialization process finished" 0
until_true "main window" find_window
xdotool windowactivate --sync "$WINDOW" >/dev/null 2>&1 || xdotool windowfocus --sync "$WINDOW"
# The window is painted once it answers a round trip after being mapped.
window_answers() { xdotool getwindowgeometry "$WINDOW" >/dev/null; }
until_true "window on screen" window_answers

keys() { xdotool key --window "$WINDOW" --delay 20 "$@"; }
text() { xdotool type --window "$WINDOW" --delay 20 "$1"; }
# Painting follows the event that changed the screen; one more X round trip
# (a synchronous query) lets the paint reach the server.
shot() {
    xdotool getwindowgeometry "$WINDOW" >/dev/null
    import -window "$WINDOW" "$OUT/$1.png"
    echo "$OUT/$1.png"
}

shot login

mark "Cash::logIn"
text 123456
keys Return
wait_mark

mark "Количество ограничений"
text 1001
keys Return
wait_mark
mark "Количество ограничений"
text 3
keys asterisk
text 4602000000118
keys Return
wait_mark
mark "Количество ограничений"
text 2202001012343
keys Return
wait_mark
shot receipt

mark "newState: FSM_MESSAGE"
text 9999
keys Return
wait_mark
shot message
# The refusal's key is Escape ("Отмена": "Продолжить").
mark "newState: FSM_CHEQUE"
keys Escape
wait_mark

mark "newState: FSM_CLOSECHEQUE"
keys F5
wait_mark
shot closereceipt

# The close screen shows the change until the cashier leaves it.
mark "Cash::endReceiptDone; enter"
text 500
keys Return
wait_mark
mark "newState: FSM_CHEQUE"
keys Escape
wait_mark

mark "newState: FSM_CASH"
keys ctrl+F6
wait_mark
shot cashinout
