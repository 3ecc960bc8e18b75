#pragma once

#include <QWidget>

#include <climits>

class FlatTextLabel;
class QAction;
class QVBoxLayout;

// A numbered menu screen: a title and a column of items. The window fills it
// with addItem() and hears the chosen item's data from menuWidgetSignal().
// One layout per screen mode derives from it.
class MenuWidget : public QWidget
{
    Q_OBJECT

public:
    explicit MenuWidget(QWidget *parent = nullptr, Qt::WindowFlags f = Qt::WindowFlags());

    void setTitle(const QString &text);
    QString title() const;
    // Data of the current item; INT_MAX while there is none.
    int currentItem() const { return current; }
    // Every item row or button in the order it was added.
    virtual int itemCount() const = 0;
    virtual QString itemText(int position) const = 0;
    virtual int itemData(int position) const = 0;

signals:
    void menuWidgetSignal(int data);

public slots:
    virtual void setCurrentItem(int data) = 0;
    virtual int addItem(const QString &text, int data = INT_MAX) = 0;
    virtual void selectFirstItem() = 0;

protected slots:
    virtual void toNext() = 0;
    virtual void toPrev() = 0;
    virtual void defAction() = 0;
    virtual void slotAction();
    virtual void back() {}

protected:
    int current = INT_MAX;
    FlatTextLabel *titleLabel = nullptr;
    QVBoxLayout *itemLayout = nullptr;
    QAction *nextAction = nullptr;
    QAction *prevAction = nullptr;
    QAction *defaultAction = nullptr;
};
