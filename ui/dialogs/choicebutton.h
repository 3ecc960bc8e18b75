#pragma once

#include <QList>
#include <QString>

class DblHTextLabel;
class QWidget;

// The big buttons of the choice pages (prices, favourites).
namespace choicebutton {

// The digit key of position p: "1" ... "9", "0" for p = 0 ... 9, none after.
QString digit(int position);

// A button at the position with its digit as header and one action (the
// button's first) whose shortcut is that digit.
DblHTextLabel *create(const QString &text, int position, QWidget *parent);

// Moves the frame from the current button to button i; returns i.
int select(const QList<DblHTextLabel *> &buttons, int current, int i);

// The next / previous position, wrapping; the same with fewer than two.
int next(int count, int current);
int previous(int count, int current);

// Runs the first action of the button, as its digit key would.
void trigger(DblHTextLabel *button);

} // namespace choicebutton
