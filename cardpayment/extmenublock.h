#pragma once

#include <QFrame>
#include <QList>
#include <QStringList>

class DblHTextLabel;
class QAction;
class QVBoxLayout;

// One menu position: the action its digit triggers (its data is the index)
// and the label showing the text with the digit beside it.
struct MenuItem
{
    QAction *action = nullptr;
    DblHTextLabel *label = nullptr;
    bool hidden = false;
};

// The numbered menu of a terminal screen: digits, Up and Down, Enter, or a
// touch on an item. Items are made on demand and reused. Escape is the
// screen's (ExtPayWidget::cancel): a second binding of it in the same
// window would make Qt fire neither.
class ExtMenuBlock : public QFrame
{
    Q_OBJECT

public:
    explicit ExtMenuBlock(QWidget *parent = nullptr);

    // Trailing empty texts do not count; an empty one inside hides its item.
    void setItems(const QStringList &items, bool showDigits);

    int currentIndex() const { return current; }
    int itemCount() const { return count; }
    int visibleItemCount() const { return visibleCount; }
    bool isActive() const { return active; }
    // The label of item i, null beyond the items made.
    DblHTextLabel *itemLabel(int i) const;

signals:
    void signalItemSelected(int index);

private slots:
    void toNext();
    void toPrev();
    void defAction();
    void slotAction();

private:
    void addItem(const QString &digit, const QString &text);
    void selectFirstVisible();
    void setCurrent(int index);
    // From the current item by steps of +1 or -1, over hidden ones.
    void step(int direction);

    QVBoxLayout *itemsLayout = nullptr;
    int current = 0;
    int count = 0;
    int visibleCount = 0;
    bool active = false;
    QAction *nextAction = nullptr;
    QAction *prevAction = nullptr;
    QAction *defaultAction = nullptr;
    QList<MenuItem> items;
};
