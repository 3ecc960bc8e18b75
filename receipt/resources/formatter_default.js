// Default receipt layout: helpers for delivered scripts, and format
// functions that add nothing to the receipt the program prints itself.

var styleName = "DEFAULT";
var charactersPerLine = 32;

function truncateLine(line, width) {
    return String(line).substr(0, width);
}

function wrapLine(line, width) {
    line = String(line);
    if (!(width > 0) || line.length <= width)
        return [line];
    var pieces = [];
    for (var i = 0; i < line.length; i += width)
        pieces.push(line.substr(i, width));
    return pieces;
}

function justifyLeft(line, width, fill) {
    if (fill === undefined)
        fill = " ";
    line = String(line);
    return line + new Array(width - line.length + 1).join(fill);
}

function justifyRight(line, width, fill) {
    if (fill === undefined)
        fill = " ";
    line = String(line);
    return new Array(width - line.length + 1).join(fill) + line;
}

function justifyCenter(line, width, fill) {
    if (fill === undefined)
        fill = " ";
    line = String(line);
    var left = Math.floor((width + line.length) / 2);
    return justifyLeft(justifyRight(line, left, fill), width, fill);
}

function justifyLine(line, width, justify, fill) {
    if (justify == "right")
        return justifyRight(line, width, fill);
    if (justify == "center")
        return justifyCenter(line, width, fill);
    return justifyLeft(line, width, fill);
}

function formatLine(line, width, wrap, justify, fill) {
    if (width === undefined)
        width = charactersPerLine;
    if (wrap === undefined)
        wrap = false;
    if (justify === undefined)
        justify = "left";
    if (fill === undefined)
        fill = " ";
    var lines = [];
    if (wrap) {
        var pieces = wrapLine(line, width);
        for (var i = 0; i < pieces.length; ++i)
            lines.push(justifyLine(pieces[i], width, justify, fill));
    } else {
        lines.push(justifyLine(truncateLine(line, width), width, justify, fill));
    }
    return lines;
}

function expand(left, right, width, fill) {
    if (width === undefined)
        width = charactersPerLine;
    if (fill === undefined)
        fill = " ";
    left = String(left);
    right = String(right);
    if (left.length + right.length + 1 > width)
        return left + fill + right;
    return left + new Array(width - left.length - right.length + 1).join(fill) + right;
}

function formatCliche(fields) {
    return null;
}

function formatHeader(fields) {
    return null;
}

function formatBeforeGoods(fields) {
    return null;
}

function formatGoods(fields) {
    return null;
}

function formatAfterGoods(fields) {
    return null;
}

function formatFooter(fields) {
    return null;
}
