#!/usr/bin/env bash
# Runs scripts/screenshots.sh into a fresh folder and checks that each
# screen's picture was written and shows a screen: at least 16 colours and
# no colour over 95 % of the window. The walk took each desk picture once
# the desk's log said the screen was painted with the texts it must show,
# and refused a picture whose expected label parts (a caption's figure, the
# change line) were not to be seen or cut in it; here each such picture has
# the list of those texts beside it.
#   bash tests/app/checkscreenshots.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
SOURCE="$1"
BUILD="$2"
# A folder of its own: the screen tests draw into build/screenshots meanwhile.
OUT="$BUILD/screenshots/demo"
rm -rf "$OUT"
# The desks it stops leave their single-instance segments behind; in an IPC
# namespace of their own (where the system allows one) those go with the run
# and never meet the keys of tests running beside it.
if unshare -i true 2>/dev/null; then
    unshare -i bash "$SOURCE/scripts/screenshots.sh" "$BUILD" "$OUT"
else
    bash "$SOURCE/scripts/screenshots.sh" "$BUILD" "$OUT"
fi
status=0
names="login receipt message closereceipt closepaid cardterminal cardpaid cashin cashout cashoutrefused reportmenu
    correction receiptactions documentid reference exitmenu"
for size in 800x600 1024x768; do
    for mode in USUAL_SCREEN TOUCH_SCREEN TOUCH_SCREEN_1 ZK2W_SCREEN; do
        names="$names receipt-$mode-$size closepaid-$mode-$size"
    done
    names="$names catalogue-TOUCH_SCREEN_1-$size"
done
for name in $names; do
    if [ ! -s "$OUT/$name.txt" ]; then
        echo "$name: no texts of the painted screen" >&2
        status=1
    fi
done
# The paper preview is no screen of the desk: it has no texts.
names="$names xreportpaper"
for name in $names; do
    file="$OUT/$name.png"
    if [ ! -s "$file" ]; then
        echo "$name: no picture" >&2
        status=1
        continue
    fi
    # "count: colour" per line, the largest first.
    histogram="$(convert "$file" -format %c histogram:info:- | sed -E 's/^ *([0-9]+):.*/\1/' | sort -rn)"
    colours="$(wc -l <<<"$histogram")"
    # The first line without a pipe: "head" closing early would fail the
    # writer under pipefail on a long histogram.
    largest="${histogram%%$'\n'*}"
    pixels="$(identify -format '%[fx:w*h]' "$file")"
    echo "$name: $colours colours, the largest on $largest of $pixels pixels"
    if [ "$colours" -lt 16 ]; then
        echo "$name: fewer than 16 colours" >&2
        status=1
    fi
    if [ $((largest * 100)) -gt $((pixels * 95)) ]; then
        echo "$name: one colour covers over 95 %" >&2
        status=1
    fi
done
exit "$status"
