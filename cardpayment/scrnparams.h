#pragma once

#include <QMetaType>
#include <QString>
#include <QStringList>

namespace PayScreen {
// How the cashier left a terminal dialog.
enum ScreenAnswerSign { SAS_NONE = 0, SAS_OK = 1, SAS_CANCEL = 2 };
} // namespace PayScreen

// What a terminal engine asks its dialog screen to show.
struct ScrnParams
{
    QString title;
    QStringList lines;
    QStringList menu; // items the cashier may choose; empty: none
    int inputKind = 0; // 0 no input, 1 text, 2 amount
};

Q_DECLARE_METATYPE(ScrnParams)
Q_DECLARE_METATYPE(PayScreen::ScreenAnswerSign)
