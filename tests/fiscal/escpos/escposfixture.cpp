/*
 * Turns a command list back into the text a reader would see on paper, skipping commands without a
 * line feed.
 */
#include "escposfixture.h"

#include <QTextCodec>

QStringList printedLines(const FiscalCommandList &list, const char *codec)
{
    QTextCodec *c = QTextCodec::codecForName(codec);
    QStringList out;
    for (QByteArray bytes : commandBytes(list)) {
        if (!bytes.endsWith('\n') && !bytes.contains('\n'))
            continue;
        // Drop the print-mode commands around a styled line.
        bytes.replace(QByteArray("\x1b!\x20", 3), QByteArray());
        bytes.replace(QByteArray("\x1b!\x30", 3), QByteArray());
        // The explicit length of 3 keeps the trailing zero byte in the pattern.
        bytes.replace(QByteArray("\x1b!\x00", 3), QByteArray());
        const int lf = bytes.indexOf('\n');
        out << c->toUnicode(bytes.left(lf));
    }
    return out;
}
