#pragma once

#include <QFrame>
#include <QList>
#include <QStringList>

class DblHTextLabel;
class QAction;
class QVBoxLayout;

namespace arifmetika {

// A framed block of numbered menu items, chosen by their digit, by Up/Down
// and Enter, or by a tap. An item's digit answers only while it is shown.
class PPExtMenuBlock : public QFrame
{
    Q_OBJECT

public:
    struct MenuItem
    {
        QAction *action = nullptr;
        DblHTextLabel *label = nullptr;
        bool hidden = false;
    };

    explicit PPExtMenuBlock(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    // Empty texts are hidden items; items beyond the list are hidden too,
    // never removed, so their indices stay stable.
    void setItems(const QStringList &texts, bool showKeys);
    int addItem(const QString &keyText, const QString &itemText);
    void setCurrentItem(int index);
    void selectFirstVisible();

    int currentItem() const { return current; }
    int itemCount() const { return count; }
    int visibleItemCount() const { return visibleCount; }
    bool isActive() const { return active; }
    const QList<MenuItem> &menuItems() const { return items; }

public slots:
    void toNext();
    void toPrev();
    void defAction();
    void escapeAction();
    void slotAction();

signals:
    void signalItemSelected(int index);

private:
    QVBoxLayout *m_layout = nullptr;
    int current = 0;
    int count = 0;
    int visibleCount = 0;
    bool active = false;
    QList<MenuItem> items;

    void step(int direction);
};

} // namespace arifmetika
