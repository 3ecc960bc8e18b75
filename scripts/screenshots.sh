#!/usr/bin/env bash
# Walks a cashier's day on the program as built, under a private X server,
# and keeps a picture of every screen it passes; then, in each CashMode at
# 800x600 and 1024x768 (an X screen of that size, the desk started with
# "nowm"), the receipt with lines and the close screen after payment.
#   bash scripts/screenshots.sh [--docs] [BUILD_DIR [OUT_DIR]]
# BUILD_DIR (build) holds app/vendra and the data-file writer; the pictures go
# to OUT_DIR (BUILD_DIR/screenshots). --docs also copies the receipt screen,
# the close screen after payment and the paper preview into docs/. Every
# step waits for the program's log line or window, never for a fixed time;
# a screen that does not come fails the run.
set -Eeuo pipefail
SOURCE="$(cd "$(dirname "$0")/.." && pwd)"
DOCS=0
if [ "${1:-}" = "--docs" ]; then
    DOCS=1
    shift
fi
BUILD="$(cd "${1:-$SOURCE/build}" && pwd)"
OUT="${2:-$BUILD/screenshots}"
mkdir -p "$OUT"
OUT="$(cd "$OUT" && pwd)"

for tool in xvfb-run xdotool import; do
    command -v "$tool" >/dev/null || { echo "screenshots: $tool is missing (bash scripts/setup.sh)" >&2; exit 1; }
done

# One X server per screen size: "day" (the 600 x 440 test window on a
# 1024 x 768 screen) or "WIDTHxHEIGHT" (every CashMode, window as the screen).
# -noreset: a server resetting as its last client (an xdotool poll) leaves
# drops the desk that is connecting meanwhile.
if [ -z "${SCREENSHOTS_PART:-}" ]; then
    SCREENSHOTS_PART=day xvfb-run -a -s "-noreset -screen 0 1024x768x24" bash "$0" "$BUILD" "$OUT"
    for size in 800x600 1024x768; do
        SCREENSHOTS_PART="$size" xvfb-run -a -s "-noreset -screen 0 ${size}x24" bash "$0" "$BUILD" "$OUT"
    done
    if [ "$DOCS" = 1 ]; then
        mkdir -p "$SOURCE/docs"
        cp -f "$OUT/receipt.png" "$SOURCE/docs/receipt.png"
        cp -f "$OUT/closepaid.png" "$SOURCE/docs/closepaid.png"
        cp -f "$OUT/xreportpaper.png" "$SOURCE/docs/paper.png"
        echo "docs/receipt.png docs/closepaid.png docs/paper.png refreshed"
    fi
    exit 0
fi

DESK=
PID=
LOG=
stop_desk() {
    if [ -n "$PID" ] && kill -0 "$PID" 2>/dev/null; then
        kill "$PID"
        wait "$PID" 2>/dev/null || true
    fi
    PID=
    if [ -n "$DESK" ]; then
        # The run's log stays beside the pictures for whoever reads them.
        cp -f "$LOG" "$OUT/vendra-$RUN.log" 2>/dev/null || true
        rm -rf "$DESK"
    fi
    DESK=
}
trap stop_desk EXIT
# A command failing outside fail() (an X error, say) still names its line.
trap 'echo "screenshots: ${RUN:-start}: a command failed at line $LINENO" >&2' ERR

fail() {
    echo "screenshots: $RUN: $1" >&2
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
# The window shows the state (the state machine logs each entered state).
STATE_TEXT=
STATE_COUNT=0
expect_state() {
    STATE_TEXT="newState: $1"
    STATE_COUNT="$(log_count "$STATE_TEXT")"
}
wait_state() { until_true "screen ${STATE_TEXT#newState: }" log_has_more "$STATE_TEXT" "$STATE_COUNT"; }

# Mapped windows only: Qt names a window before it maps it, and focusing an
# unmapped window is an X error.
find_window() { WINDOW="$(xdotool search --onlyvisible --name '^Tessaro Vendra$' 2>/dev/null | head -n 1)"; [ -n "$WINDOW" ]; }
find_preview() { PREVIEW="$(xdotool search --onlyvisible --name '^Чековая лента$' 2>/dev/null | head -n 1)"; [ -n "$PREVIEW" ]; }
# A window just mapped may not be painted yet (one colour under Xvfb): its
# first picture waits until it shows at least 16 colours.
window_painted() { [ "$(import -window "$1" png:- 2>/dev/null | convert - -format %k info:- 2>/dev/null || echo 0)" -ge 16 ]; }
keys() { xdotool key --window "$WINDOW" --delay 20 "$@"; }
text() { xdotool type --window "$WINDOW" --delay 20 "$1"; }
# Painting follows the event that changed the screen; one more X round trip
# (a synchronous query) lets the paint reach the server.
shot() {
    xdotool getwindowgeometry "$WINDOW" >/dev/null
    import -window "$WINDOW" "$OUT/$1.png"
    echo "$OUT/$1.png"
}

# A desk folder as scripts/run-demo.sh prepares it, private to this run
# (the single-instance keys live under its TMPDIR), CashMode set, started
# with the given arguments and waited for up to its login screen.
start_desk() {
    local mode="$1"
    shift
    DESK="$(mktemp -d)"
    mkdir -p "$DESK/tmp" "$DESK/runtime"
    chmod 700 "$DESK/runtime"
    sed "s/^CashMode=.*/CashMode=$mode/" "$SOURCE/demo/config.ini" >"$DESK/config.ini"
    install -m 0755 "$BUILD/app/vendra" "$DESK/vendra"
    "$BUILD/tools/datafilewriter/datafilewriter" "$DESK/exchange" "$SOURCE/demo/data/goods.json" \
        "$SOURCE/demo/data/users.json" >/dev/null
    LOG="$DESK/log/vendra.log"
    (cd "$DESK" && TMPDIR="$DESK/tmp" XDG_RUNTIME_DIR="$DESK/runtime" QT_QPA_PLATFORM=xcb exec ./vendra "$@") \
        >"$DESK/output.txt" 2>&1 &
    PID=$!
    until_true "log line \"initialization process finished\"" log_has_more "initialization process finished" 0
    until_true "main window" find_window
    xdotool windowactivate --sync "$WINDOW" >/dev/null 2>&1 || xdotool windowfocus --sync "$WINDOW"
    # The window is painted once it answers a round trip after being mapped.
    window_answers() { xdotool getwindowgeometry "$WINDOW" >/dev/null; }
    until_true "window on screen" window_answers
    until_true "window painted" window_painted "$WINDOW"
}

login() {
    mark "Cash::logIn"
    text "$1"
    keys Return
    wait_mark
}
# A code or barcode and Enter: one line more in the receipt.
sell() {
    mark "Количество ограничений"
    text "$1"
    keys Return
    wait_mark
}
# The demo's first sale: milk by code, three loaves by barcode, the apples.
three_lines() {
    sell 1001
    text 3
    keys asterisk
    sell 4602000000118
    sell 2202001012343
}
# F5, the amount and Enter: the close screen after payment, with the change.
pay() {
    expect_state FSM_CLOSECHEQUE
    keys F5
    wait_state
    [ -z "${2:-}" ] || shot "$2"
    mark "Cash::endReceiptDone; enter"
    text "$1"
    keys Return
    wait_mark
}

if [ "$SCREENSHOTS_PART" = day ]; then
    RUN=day
    start_desk USUAL_SCREEN test
    shot login
    login 123456
    three_lines
    shot receipt

    expect_state FSM_MESSAGE
    text 9999
    keys Return
    wait_state
    shot message
    # The refusal's key is Escape ("Отмена": "Продолжить").
    expect_state FSM_CHEQUE
    keys Escape
    wait_state

    pay 500 closereceipt
    shot closepaid
    expect_state FSM_CHEQUE
    keys Escape
    wait_state

    expect_state FSM_CASH_IN
    keys ctrl+F6
    wait_state
    text 1000
    shot cashin
    mark "Cash::finishCashIn"
    keys Return
    wait_mark

    expect_state FSM_CASH_OUT
    keys shift+F6
    wait_state
    text 200
    shot cashout
    mark "Cash::finishCashOut"
    keys Return
    wait_mark

    expect_state FSM_REPORTMENU
    keys alt+F5
    wait_state
    shot reportmenu
    mark "Cash::finishXreport"
    keys 2
    wait_mark
    until_true "paper preview" find_preview
    until_true "paper preview painted" window_painted "$PREVIEW"
    xdotool windowraise "$PREVIEW" >/dev/null 2>&1 || true
    xdotool getwindowgeometry "$PREVIEW" >/dev/null
    import -window "$PREVIEW" "$OUT/xreportpaper.png"
    echo "$OUT/xreportpaper.png"
    xdotool windowraise "$WINDOW" >/dev/null 2>&1 || true
    xdotool windowactivate --sync "$WINDOW" >/dev/null 2>&1 || xdotool windowfocus --sync "$WINDOW"
    # The report menu stays for the next report; Escape leaves it.
    expect_state FSM_CHEQUE
    keys Escape
    wait_state

    # The receipt operations and the search of a stored receipt.
    expect_state FSM_CHOOSE_RECEIPT_ACT_1
    keys shift+F2
    wait_state
    shot receiptactions
    expect_state FSM_DOCUMENT_CHOOSER
    keys 4
    wait_state
    shot documentid
    expect_state FSM_CHEQUE
    keys Escape
    wait_state

    # The goods reference (F1); Escape leaves it.
    expect_state FSM_REFERENCE
    keys F1
    wait_state
    shot reference
    expect_state FSM_CHEQUE
    keys Escape
    wait_state

    expect_state FSM_EXITMENU
    keys alt+F4
    wait_state
    shot exitmenu
    stop_desk
    exit 0
fi

# Every CashMode at this screen size, the window as large as the screen.
size="$SCREENSHOTS_PART"
for mode in USUAL_SCREEN TOUCH_SCREEN TOUCH_SCREEN_1 ZK2W_SCREEN; do
    RUN="$mode-$size"
    start_desk "$mode" nowm
    login 123456
    # The touch layouts take no quantity key: one of each. The ZK2W layout
    # takes the typed code with its keypad's "Ok" only.
    for code in 1001 4602000000118 2202001012343; do
        if [ "$mode" = ZK2W_SCREEN ]; then
            # Where its code line and "Ok" stand at this size.
            case "$size" in
            800x600) line="400 240" ok="500 461" ;;
            *) line="512 407" ok="696 629" ;;
            esac
            mark "Количество ограничений"
            # shellcheck disable=SC2086
            xdotool mousemove --window "$WINDOW" $line click 1
            text "$code"
            # shellcheck disable=SC2086
            xdotool mousemove --window "$WINDOW" $ok click 1
            wait_mark
        else
            sell "$code"
        fi
    done
    shot "receipt-$RUN"
    pay 500
    shot "closepaid-$RUN"
    stop_desk
done
