#pragma once

#include <QWidget>

class QPushButton;

// One green button in a popup that adds the selected product to the
// receipt (the goods reference screen).
class PopupAdd : public QWidget
{
    Q_OBJECT

public:
    PopupAdd(QWidget *parent, QWidget *anchor);

    QPushButton *addButton() const { return m_addButton; }
    void setItemName(const QString &name);
    void setShown(bool shown);
    void toggle();
    // Under the anchor's middle. The anchor's own coordinates serve as
    // screen coordinates: the main window fills the screen from its corner.
    void place();

signals:
    void signalAddItem();

private:
    QWidget *m_anchor = nullptr;
    QPushButton *m_addButton = nullptr;
};
