#pragma once

#include <QFrame>
#include <QList>
#include <QStringList>

class FlatTextLabel;
class QVBoxLayout;

// The message lines of a terminal screen, one label per non-empty line;
// labels are made on demand and reused by later screens.
class ExtLinesBlock : public QFrame
{
    Q_OBJECT

public:
    explicit ExtLinesBlock(QWidget *parent = nullptr);

    void setLines(const QStringList &lines);
    // The texts of the labels shown, in order.
    QStringList shownLines() const;

private:
    QVBoxLayout *linesLayout = nullptr;
    int pointSize = 14;
    bool boldLines = true;
    QList<FlatTextLabel *> labels;
};
