#pragma once

#include <QList>
#include <QPair>
#include <QWidget>

class DblHTextLabel;
class FlatTextLabel;
class QScrollArea;
class QVBoxLayout;

// The goods of one favourites group as big buttons, the first ten with a
// digit key; the list scrolls to keep the current one in sight.
class FavoritesWidget : public QWidget
{
    Q_OBJECT

public:
    // Keeps the current button this far inside the visible part.
    enum { ScrollMargin = 50 };

    explicit FavoritesWidget(QWidget *parent = nullptr, bool touchMode = false);

    // Pairs of (goods code, goods name) in the group's order; false for an
    // empty list. A pair with an empty code or name gets no button.
    bool setProducts(const QList<QPair<QString, QString>> &products);

    QList<DblHTextLabel *> buttons() const { return m_buttons; }
    int currentButton() const { return m_current; }
    QScrollArea *scrollArea() const { return m_scrollArea; }

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void signalProductSelected(QString code);

public slots:
    void slotNext();
    void slotPrevious();
    void slotSelect();
    void slotClicked();
    void slotAction();
    void slotBack();

private:
    void clear();
    void select(int i);

    QVBoxLayout *m_mainLayout = nullptr;
    FlatTextLabel *m_title = nullptr;
    QScrollArea *m_scrollArea = nullptr;
    QWidget *m_container = nullptr;
    QVBoxLayout *m_containerLayout = nullptr;
    QList<DblHTextLabel *> m_buttons;
    int m_current = 0;
};
