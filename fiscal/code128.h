#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Code 128 in code set B drawn as one printer raster line: one module per
// dot, eight modules per byte, first module in the most significant bit.
// Only the characters U+0021..U+007E can be encoded (not even the space).

// The module string of the symbol ("0" space, "1" bar) with both quiet
// zones; empty when the text cannot be encoded.
QString Code128Encoder(const QString &text);

// Check value of a symbol in code set B over the symbol values of the text;
// -1 when a value is missing or 0.
int code128CheckValue(const QList<int> &values);

// The module string packed into bytes; empty when the text cannot be encoded.
QByteArray code128Raster(const QString &text);
