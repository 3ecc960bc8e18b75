#pragma once

#include <QWidget>

class FlatTextLabel;
class QLabel;

namespace egais {

// The page the main window shows while the transport module is asked to
// take or cancel a receipt's document; no buttons, the answer ends it.
class MainWidget : public QWidget
{
    Q_OBJECT

public:
    explicit MainWidget(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    FlatTextLabel *titleLine() const { return titleLabel; }
    QLabel *textLine() const { return textLabel; }

private:
    FlatTextLabel *titleLabel = nullptr;
    QLabel *textLabel = nullptr;
};

} // namespace egais
