#pragma once

#include <QFont>
#include <QString>

class FlatTextLabel;
class QWidget;

// The look the screens' titles, prompts and message lines share.
QFont boldFont(const QFont &base, int pointSize);
// Bold 20 points, no frame, a margin of 4.
FlatTextLabel *boldScreenLine(const QString &text, QWidget *parent);
