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

// The self-painted labels' parts in view under root, one entry each as
// "<name>=<text>@<x>,<y>,<width>,<height>,<side>": the part's text, where it
// is drawn in the coordinates of origin (root or a widget holding it; the
// part within its margins) and the
// side its text runs out of when too long ("L", "R", or "LR" when centred).
// A two-part label's part is named by the other part's text (its caption:
// "ИТОГ=451.92"); a one-part label by its object name, or not at all.
QStringList parts(const QWidget *root, const QWidget *origin);

} // namespace screentexts
