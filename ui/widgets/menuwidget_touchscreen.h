#pragma once

#include "ui/widgets/menuwidget.h"

#include <QVariant>
#include <QVector>

class QPushButton;

// The touch layouts: one large button per item under a "Назад" button that
// leaves the menu as the cancel key would.
class MenuWidget_TouchScreen : public MenuWidget
{
    Q_OBJECT

public:
    // Item data of the back button, never a menu item's.
    static constexpr int BACK_DATA = INT_MIN;

    explicit MenuWidget_TouchScreen(QWidget *parent = nullptr);

    int itemCount() const override { return buttons.size() - 1; }
    QString itemText(int position) const override;
    int itemData(int position) const override;
    // Position 0 is the back button, the items follow.
    QPushButton *button(int position) const { return buttons.value(position); }

public slots:
    void setCurrentItem(int data) override { current = data; }
    int addItem(const QString &text, int data = INT_MAX) override;
    void selectFirstItem() override {}

protected slots:
    void toNext() override {}
    void toPrev() override {}
    void defAction() override {}
    void slotAction() override;
    void back() override;

private:
    QVector<QPushButton *> buttons;
};
