#pragma once

#include <QString>

class FlatTextLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace supra {

// The look every Supra page shares: bold 20-point labels without a frame,
// bold 20-point fields and tall touch buttons.
FlatTextLabel *pageLabel(const QString &text, QWidget *parent, bool midBackground = false);
QLineEdit *pageField(const QString &pattern, QWidget *parent);
QPushButton *touchButton(const QString &caption, QWidget *parent);
// Posts an Escape key press to the page: the screen turns it into its cancel.
void postEscape(QWidget *page);
// Whether a key press cancels (Escape, Close, Cancel).
bool isCancelKey(int key);

} // namespace supra
