#pragma once

#include "ui/widgets/menuwidget.h"

#include <QList>
#include <QMap>

class DblHTextLabel;

// The keyboard layout: one numbered row per item, picked by its digit or by
// the arrow keys and Enter.
class MenuWidget_UsualScreen : public MenuWidget
{
    Q_OBJECT

public:
    struct MenuItem
    {
        QAction *action = nullptr;
        DblHTextLabel *label = nullptr;
    };

    explicit MenuWidget_UsualScreen(QWidget *parent = nullptr);
    ~MenuWidget_UsualScreen() override;

    int itemCount() const override { return rows.size(); }
    QString itemText(int position) const override;
    int itemData(int position) const override;
    // The row of that position in the order of addition.
    DblHTextLabel *itemLabel(int position) const;
    QAction *itemAction(int position) const;

public slots:
    void setCurrentItem(int data) override;
    int addItem(const QString &text, int data = INT_MAX) override;
    void selectFirstItem() override;

protected slots:
    void toNext() override;
    void toPrev() override;
    void defAction() override;

private:
    void step(bool forward);

    QMap<int, MenuItem *> items;
    // Every row in the order of addition, also those whose data a later row took.
    QList<MenuItem *> rows;
};
