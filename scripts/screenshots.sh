#!/usr/bin/env bash
# Walks a cashier's day on the program as built, under a private X server,
# and keeps a picture of every screen it passes; then, in each CashMode at
# 800x600 and 1024x768 (an X screen of that size, the desk started with
# "nowm"), the receipt with lines and the close screen after payment. Each
# picture is taken once the desk's log says the screen was painted showing
# the texts it must show; beside each picture "<name>.txt" lists the texts
# the painted screen named and "<name>.parts.txt" its label parts. A label
# part a picture must show ("ИТОГ=451.92": the part captioned ИТОГ holds
# 451.92) is cropped from the picture: a box of one colour (the text lost,
# or drawn in its background's colour) or a text reaching the side it runs
# out of (cut) fails the run.
#   bash scripts/screenshots.sh [--docs] [BUILD_DIR [OUT_DIR]]
# BUILD_DIR (build) holds app/vendra and the data-file writer; the pictures go
# to OUT_DIR (BUILD_DIR/screenshots). --docs also copies the receipt screen,
# the close screen after payment and the paper preview into docs/. Every
# step waits for the program's log line or window, never for a fixed time;
# a screen that does not come, or comes without its texts, fails the run.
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

# Mapped windows only: Qt names a window before it maps it, and focusing an
# unmapped window is an X error.
find_window() { WINDOW="$(xdotool search --onlyvisible --name '^Tessaro Vendra$' 2>/dev/null | head -n 1)"; [ -n "$WINDOW" ]; }
find_preview() { PREVIEW="$(xdotool search --onlyvisible --name '^Чековая лента$' 2>/dev/null | head -n 1)"; [ -n "$PREVIEW" ]; }
# A window just mapped may not be painted yet (one colour under Xvfb): its
# first picture waits until it shows at least 16 colours.
window_painted() { [ "$(import -window "$1" png:- 2>/dev/null | convert - -format %k info:- 2>/dev/null || echo 0)" -ge 16 ]; }
# The window's size as the X server has it, "WIDTHxHEIGHT".
window_sized() { xdotool getwindowgeometry "$WINDOW" 2>/dev/null | grep -q -F "Geometry: $1"; }
# Two pictures of the window's upper four fifths (the status bar's clock
# left out) a tenth of a second apart are the same.
layout_settled() {
    local first second
    first="$(import -window "$WINDOW" -crop 100%x80%+0+0 rgb:- 2>/dev/null | md5sum)"
    sleep 0.1
    second="$(import -window "$WINDOW" -crop 100%x80%+0+0 rgb:- 2>/dev/null | md5sum)"
    [ "$first" = "$second" ]
}
keys() { xdotool key --window "$WINDOW" --delay 20 "$@"; }
text() { xdotool type --window "$WINDOW" --delay 20 "$1"; }
# Once a screen that changed has been painted, the desk writes a debug line
# "painted <state>: <text> | <text> ...": the last one is what the window shows.
painted_line() {
    if [ -f "$LOG" ]; then iconv -f WINDOWS-1251 -t UTF-8 "$LOG" | grep -a -F "; painted " | tail -n 1; fi
}
# The window was painted in the state, showing every text given.
painted_shows() {
    local line
    line="$(painted_line)"
    [[ "$line" == *"; painted $1: "* ]] || return 1
    shift
    local t
    for t in "$@"; do [[ "$line" == *"$t"* ]] || return 1; done
}
# Waits until the window shows the state and the texts (60 s at most).
shows() { until_true "screen $1 showing \"${*:2}\"" painted_shows "$@"; }
# Beside each painted line the desk writes, just before it, the label parts
# in view: "parts <state>: <label>=<text>@<x>,<y>,<width>,<height>,<side> | ...",
# a part named by its caption (or its label's name), where its text is drawn
# in the window and the side a text too long would run out of.
parts_line() {
    if [ -f "$LOG" ]; then iconv -f WINDOWS-1251 -t UTF-8 "$LOG" | grep -a -F "; parts " | tail -n 1; fi
}
# The part "<label>=<text>" as the last parts line has it, with its box.
part_entry() {
    local line entry
    line="$(parts_line)"
    line="${line#*; parts *: }"
    while [ -n "$line" ]; do
        entry="${line%% | *}"
        [[ "$entry" == "$1@"* ]] && { echo "$entry"; return 0; }
        [[ "$line" == *" | "* ]] || break
        line="${line#* | }"
    done
    return 1
}
parts_show() {
    local p
    for p in "$@"; do part_entry "$p" >/dev/null || return 1; done
}
# The picture shows the part: its box in the picture is not one colour (a
# text in its background's colour, or none, leaves it so), and the text's
# ink stays off the side a text too long runs out of (a cut one reaches it).
picture_shows_part() {
    local picture="$1" pair="$2" entry box x y w h side bounds iw ix
    entry="$(part_entry "$pair")" || { echo "no part \"$pair\""; return 1; }
    box="${entry##*@}"
    IFS=, read -r x y w h side <<<"$box"
    [ "$w" -gt 2 ] && [ "$h" -gt 2 ] || { echo "\"$pair\" has no room ($box)"; return 1; }
    bounds="$(convert "$picture" -crop "${w}x${h}+${x}+${y}" +repage -fuzz 10% -format %@ info: 2>/dev/null)"
    iw="${bounds%%x*}"
    ix="$(sed -E 's/^[0-9]+x[0-9]+\+([0-9]+)\+[0-9]+$/\1/' <<<"$bounds")"
    if [ "$iw" -eq 0 ]; then
        echo "\"$pair\" is not to be seen: its box $box is one colour"
        return 1
    fi
    if { [[ "$side" == *L* ]] && [ "$ix" -eq 0 ]; } || { [[ "$side" == *R* ]] && [ $((ix + iw)) -ge "$w" ]; }; then
        echo "\"$pair\" is cut: its text reaches the edge of its box $box (ink $bounds)"
        return 1
    fi
}
# shot NAME STATE TEXT...: the picture of the window once it shows them,
# and beside it NAME.txt, the texts the painted screen named, one a line,
# and NAME.parts.txt, its label parts. A TEXT "<label>=<text>" is a label
# part that must show that text, whole and to be seen in the picture.
shot() {
    local name="$1" state="$2"
    shift 2
    local texts=() pairs=() a why
    for a in "$@"; do
        if [[ "$a" == *=* ]]; then
            pairs+=("$a")
            texts+=("${a#*=}")
        else
            texts+=("$a")
        fi
    done
    shows "$state" "${texts[@]}"
    [ "${#pairs[@]}" -eq 0 ] || until_true "label parts ${pairs[*]}" parts_show "${pairs[@]}"
    # One more X round trip lets the paint reach the server.
    xdotool getwindowgeometry "$WINDOW" >/dev/null
    import -window "$WINDOW" "$OUT/$name.png"
    painted_line | sed -E 's/^.*; painted [^:]*: //; s/ \| /\n/g' >"$OUT/$name.txt"
    parts_line | sed -E 's/^.*; parts [^:]*: //; s/ \| /\n/g' >"$OUT/$name.parts.txt"
    for a in "${pairs[@]}"; do
        why="$(picture_shows_part "$OUT/$name.png" "$a")" || fail "$name: $why"
    done
    echo "$OUT/$name.png"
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
    mkdir -p "$DESK/trsys"
    install -m 0755 "$BUILD/platform/trposx/libtrposx.so" "$DESK/trsys/trposx.dll"
    cp -f "$SOURCE/demo/trsys/setup.txt" "$DESK/trsys/setup.txt"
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

# The cashier's code and Enter: the receipt screen with the cashier's name.
login() {
    text "$1"
    keys Return
    shows FSM_CHEQUE "Демо Кассир"
}
# A code or barcode and Enter: the receipt shows the good's name.
sell() {
    text "$1"
    keys Return
    shows FSM_CHEQUE "$2"
}
# The demo's first sale: milk by code, three loaves by barcode, the apples.
three_lines() {
    sell 1001 "Молоко 3,2% 1 л"
    text 3
    keys asterisk
    sell 4602000000118 "Хлеб Бородинский 400 г"
    sell 2202001012343 "Яблоки Гала, кг"
}
# F5, the amount and Enter: the close screen after payment, with the change.
pay() {
    keys F5
    shows FSM_CLOSECHEQUE "Сумма чека" "$2"
    [ -z "${4:-}" ] || shot "$4" FSM_CLOSECHEQUE "Сумма чека" "$2"
    mark "Cash::endReceiptDone; enter"
    text "$1"
    keys Return
    wait_mark
    shows FSM_CLOSECHEQUE "сдача : $3"
}
# Escape from a screen that leads back to the empty receipt screen.
back_to_receipt() {
    keys Escape
    shows FSM_CHEQUE "0.00 | ИТОГ"
}

if [ "$SCREENSHOTS_PART" = day ]; then
    RUN=day
    start_desk USUAL_SCREEN test
    shot login FSM_LOGIN "Рабочее место кассира"
    login 123456
    three_lines
    shot receipt FSM_CHEQUE "Молоко 3,2% 1 л" "Хлеб Бородинский 400 г" "3.000" "Яблоки Гала, кг" "ИТОГ=451.92"

    # The refusal's key is Escape ("Отмена": "Продолжить").
    text 9999
    keys Return
    shot message FSM_MESSAGE "Товар с кодом 9999 не найден"
    keys Escape
    shows FSM_CHEQUE "Не найден" "451.92"

    pay 500 451.92 48.08 closereceipt
    shot closepaid FSM_CLOSECHEQUE "Сумма чека=451.92" "Получено : Наличными=500.00" \
        "message=Всего получено : 500.00; сдача : 48.08"
    back_to_receipt

    # Paid by card on the demo's terminal: Down to the card type, which
    # offers the rest, Enter, F2; the terminal asks, 0 "Да" answers.
    sell 1001 "Молоко 3,2% 1 л"
    keys F5
    shows FSM_CLOSECHEQUE "Сумма чека" "89.90"
    keys Down
    shows FSM_CLOSECHEQUE "Банковская карта"
    keys Return
    shows FSM_CLOSECHEQUE "Всего получено : 89.90; сдача : 0.00"
    keys F2
    shot cardterminal FSM_CARDPAYMENT "Оплата банковской картой" "Списать сумму с карты покупателя?" "Да" "Нет"
    # The terminal's answer stays up once the receipt is booked; leaving it
    # goes back to the receipt screen.
    mark "CashMainWidget::closeChequeFinished"
    keys 0
    wait_mark
    shot cardpaid FSM_MESSAGE "ОПЕРАЦИЯ ОДОБРЕНА" "ОДОБРЕНО"
    back_to_receipt

    keys ctrl+F6
    shows FSM_CASH_IN "Внесение"
    text 1000
    shot cashin FSM_CASH_IN "Внесение" "Введите сумму внесения"
    mark "Cash::finishCashIn"
    keys Return
    wait_mark
    shows FSM_CHEQUE "0.00 | ИТОГ"

    # The cash-out screen offers the drawer's cash; more is refused.
    keys shift+F6
    shot cashout FSM_CASH_IN "Выплата" "Наличность в кассе : 1451.92"
    text 5000
    keys Return
    shot cashoutrefused FSM_CASH_IN "Выплата" "Превышение суммы наличности в кассе"
    text 200
    mark "Cash::finishCashOut"
    keys Return
    wait_mark
    shows FSM_CHEQUE "0.00 | ИТОГ"

    keys alt+F5
    shot reportmenu FSM_REPORTMENU "X - отчет" "Чек коррекции" "Функции платежного терминала"
    mark "Cash::finishXreport"
    keys 2
    wait_mark
    # The preview shows what the printer was given: the whole report.
    printed_has() { grep -a -q -F -- "$1" "$DESK/printer.prn"; }
    until_true "the X report on the paper" printed_has "СУТОЧНЫЙ ОТЧЕТ БЕЗ ГАШЕНИЯ"
    until_true "paper preview" find_preview
    until_true "paper preview painted" window_painted "$PREVIEW"
    xdotool windowraise "$PREVIEW" >/dev/null 2>&1 || true
    xdotool getwindowgeometry "$PREVIEW" >/dev/null
    import -window "$PREVIEW" "$OUT/xreportpaper.png"
    echo "$OUT/xreportpaper.png"
    xdotool windowraise "$WINDOW" >/dev/null 2>&1 || true
    xdotool windowactivate --sync "$WINDOW" >/dev/null 2>&1 || xdotool windowfocus --sync "$WINDOW"
    # The menu stays after a report; the correction receipt's screen.
    keys 6
    shot correction "UNKNOWN(29)" "Параметры чека коррекции" "Фискальный признак чека :"
    keys Escape
    shows FSM_REPORTMENU "X - отчет"
    back_to_receipt

    # The receipt operations and the search of a stored receipt.
    keys shift+F2
    shot receiptactions FSM_CHOOSE_RECEIPT_ACT_1 "Копия чека" "Возврат чека полный"
    keys 4
    shot documentid FSM_DOCUMENT_CHOOSER "Введите ID чека :"
    back_to_receipt

    # The goods reference (F1); Escape leaves it.
    keys F1
    shot reference FSM_REFERENCE "Справка о товаре" "Молоко 3,2% 1 л"
    back_to_receipt

    keys alt+F4
    shot exitmenu FSM_EXITMENU "Перезапуск кассы" "Выход"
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
    for line in "1001:Молоко 3,2% 1 л" "4602000000118:Хлеб Бородинский 400 г" "2202001012343:Яблоки Гала, кг"; do
        code="${line%%:*}"
        name="${line#*:}"
        if [ "$mode" = ZK2W_SCREEN ]; then
            # Where its code line and "Ok" stand at this size, once the
            # keypad is on the screen.
            case "$size" in
            800x600) at_line="400 240" at_ok="500 461" ;;
            *) at_line="512 407" at_ok="696 629" ;;
            esac
            shows FSM_CHEQUE "Ok"
            # Clicks go by place: the window must have the screen's size and
            # its picture above the status bar must have stopped changing.
            until_true "the window at ${size}" window_sized "$size"
            until_true "a settled layout" layout_settled
            # shellcheck disable=SC2086
            xdotool mousemove --window "$WINDOW" $at_line click 1
            text "$code"
            # shellcheck disable=SC2086
            xdotool mousemove --window "$WINDOW" $at_ok click 1
            shows FSM_CHEQUE "$name"
        else
            sell "$code" "$name"
        fi
    done
    case "$mode" in
    TOUCH_SCREEN) shot "receipt-$RUN" FSM_CHEQUE "Яблоки Гала, кг" "ИТОГ=342.12" "Молочные продукты" "Бакалея и хлеб" ;;
    *) shot "receipt-$RUN" FSM_CHEQUE "Яблоки Гала, кг" "ИТОГ=342.12" ;;
    esac
    if [ "$mode" = TOUCH_SCREEN_1 ]; then
        # The catalogue tab, right of the keypad's tab.
        case "$size" in
        800x600) at_tab="700 20" ;;
        *) at_tab="900 20" ;;
        esac
        # shellcheck disable=SC2086
        xdotool mousemove --window "$WINDOW" $at_tab click 1
        shot "catalogue-$RUN" FSM_CHEQUE "Каталог товаров" "Молочные продукты"
    fi
    pay 500 342.12 157.88
    shot "closepaid-$RUN" FSM_CLOSECHEQUE "Сумма чека=342.12" "Получено : Наличными=500.00" \
        "message=Всего получено : 500.00; сдача : 157.88"
    stop_desk
done
