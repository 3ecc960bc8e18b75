#pragma once

#include <QByteArray>

// ESC/POS command bytes. An alignment of -1 sends no alignment command.
QByteArray escposInitialize();                      // ESC @
QByteArray escposSelectCharacterSet(quint8 n);      // ESC R n
QByteArray escposFeed(quint8 lines);                // a blank, then ESC d n
QByteArray escposCut();                             // GS V 66 0: feed and cut
QByteArray escposDrawerPulse();                     // ESC p 0 60 120: pin 2
QByteArray escposTextLine(const QByteArray &text, int alignment = -1);
QByteArray escposDoubleWidthLine(const QByteArray &text, int alignment = -1);
QByteArray escposDoubleSizeLine(const QByteArray &text, int alignment = -1);
// Five GS ( k commands: model 2, module size (1..10, else 5), error level
// (0..3 as L, M, Q, H, else L), store the data, print it.
QList<QByteArray> escposQrCode(const QByteArray &data, int size, int level);
// The bytes the store command puts before the data (GS ( k pL pH cn fn m).
constexpr int kEscposQrStoreHeader = 8;
// Centred EAN-13 with its digits printed under the bars. Longer data is cut
// to 13 bytes, shorter than 12 is padded to 12 with "0" in front.
QByteArray escposEan13(const QByteArray &data);

// Whether the bytes are a cut command.
bool isEscposCut(const QByteArray &bytes);
