#pragma once

#include "ui/chequewidget.h"

// The touch layout with the keypad and the catalogue on two tabs.
// So far the receipt table and the screen's interface; the totals, code
// line, keypad, buttons and catalogue of this layout come with its own
// screen work.
class ChequeWidget_TouchScreen_1 : public ChequeWidget
{
    Q_OBJECT

public:
    explicit ChequeWidget_TouchScreen_1(QWidget *parent = nullptr);

    void scrollToLastItem() override {}
    void refreshLayout() override;
    void grabInput() override {}
    void releaseInput() override {}
    void clearInput() override {}
    void setEditValidatorPattern(const QSet<QString> &) override {}
    void addEditValidatorPattern(const QString &) override {}
    void setEditValidateInput(bool) override {}
    void loadCatalog(PictureStore *, GoodsCatalogue *) override {}
    void markInputConsumed() override {}
    void showSupraButton() override {}
    void showManzanaButton() override {}

    QTableView *chequeTable() const { return table; }

public slots:
    void setModels(ChequeProxyModel *proxy = nullptr, QItemSelectionModel *selmodel = nullptr,
                   QDataWidgetMapper *hdr = nullptr, QDataWidgetMapper *ftr = nullptr,
                   QDataWidgetMapper *usr = nullptr) override;
    void setFooterVisible(bool, bool = false) override {}
    void setVerticalHeaderVisible(bool = false) override {}
    void clearFooter() override {}

protected slots:
    void slotChangeCurrentNumber(QString) override {}

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QTableView *table = nullptr;
    ChequeProxyModel *proxy = nullptr;
};
