#pragma once

#include "ui/dialogs/choicepage.h"

#include <QPair>

class QScrollArea;
class QVBoxLayout;

// The goods of one favourites group as big buttons; the list scrolls to
// keep the current one in sight.
class FavoritesWidget : public ChoicePage
{
    Q_OBJECT

public:
    // Keeps the current button this far inside the visible part.
    enum { ScrollMargin = 50 };

    explicit FavoritesWidget(QWidget *parent = nullptr, bool touchMode = false);

    // Pairs of (goods code, goods name) in the group's order; false for an
    // empty list. A pair with an empty code or name gets no button.
    bool setProducts(const QList<QPair<QString, QString>> &products);

    QScrollArea *scrollArea() const { return m_scrollArea; }

    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    void slotAction() override;

signals:
    void signalProductSelected(QString code);

protected:
    void select(int i) override;

private:
    void clear();

    QScrollArea *m_scrollArea = nullptr;
    QWidget *m_container = nullptr;
    QVBoxLayout *m_containerLayout = nullptr;
};
