#pragma once

#include <QStringList>

class QWidget;

// The texts a screen shows the cashier, as its widgets hold them: labels,
// keys, tabs, the self-painted labels' texts and captions, and the column
// titles and cells of the lines a list or table has in view. Hidden
// widgets, empty texts and what the cashier types into input lines (codes,
// card numbers) are left out; the order is the widgets' own.
namespace screentexts {

QStringList visible(const QWidget *root);

} // namespace screentexts
