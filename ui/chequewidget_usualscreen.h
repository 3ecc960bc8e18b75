/*
 * A ChequeWidget with no catalogue and no loyalty buttons: those calls have empty bodies here, and
 * the rest of the interface is carried out by a header, a table and a footer. The constructor
 * creates these and the events dispatcher once, while the proxy comes from outside through
 * setModels() and may change.
 */
#pragma once

#include "ui/chequewidget.h"

class ChequeFooter;
class ChequeHeader;
class EditTableEventsDispatcher;

// The keyboard layout: code line and totals, the receipt table, the details
// of the selected line.
class ChequeWidget_UsualScreen : public ChequeWidget
{
    Q_OBJECT

public:
    explicit ChequeWidget_UsualScreen(QWidget *parent = nullptr);

    void scrollToLastItem() override;
    void refreshLayout() override;
    void grabInput() override;
    void releaseInput() override;
    void clearInput() override;
    void setEditValidatorPattern(const QSet<QString> &patterns) override;
    void addEditValidatorPattern(const QString &pattern) override;
    void setEditValidateInput(bool on) override;
    // Both arguments are ignored, so either may be null.
    void loadCatalog(PictureStore *, GoodsCatalogue *) override {}
    void markInputConsumed() override;
    void showSupraButton() override {}
    void showManzanaButton() override {}

    // The accessors hand out children of this widget; the caller must not delete them or keep them
    // longer than the widget lives.
    ChequeHeader *chequeHeader() const { return header; }
    QTableView *chequeTable() const { return table; }
    ChequeFooter *chequeFooter() const { return footer; }
    EditTableEventsDispatcher *eventsDispatcher() const { return dispatcher; }

public slots:
    void setModels(ChequeProxyModel *proxy = nullptr, QItemSelectionModel *selmodel = nullptr,
                   QDataWidgetMapper *hdr = nullptr, QDataWidgetMapper *ftr = nullptr,
                   QDataWidgetMapper *usr = nullptr) override;
    void setFooterVisible(bool visible, bool moveup = false) override;
    void setVerticalHeaderVisible(bool value = false) override;
    void clearFooter() override;

protected slots:
    void slotChangeCurrentNumber(QString) override {}

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    ChequeHeader *header = nullptr;
    QTableView *table = nullptr;
    ChequeFooter *footer = nullptr;
    // Null until setModels() is called, and again after a call with the default arguments. This
    // class does not delete it.
    ChequeProxyModel *proxy = nullptr;
    EditTableEventsDispatcher *dispatcher = nullptr;
};
