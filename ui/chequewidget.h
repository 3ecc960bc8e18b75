#pragma once

#include "core/cashquantity.h"

#include <QEvent>
#include <QFont>
#include <QHash>
#include <QSet>
#include <QString>
#include <QWidget>

class ChequeProxyModel;
class GoodsCatalogue;
class PictureStore;
class QBoxLayout;
class QDataWidgetMapper;
class QItemSelectionModel;
class QTableView;

// The receipt screen as the main window drives it: the receipt lines, the
// totals and the cashier from the engine's models, and the cashier's input
// turned into signals. One layout per screen mode derives from it.
class ChequeWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ChequeWidget(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~ChequeWidget() override;

    virtual void scrollToLastItem() = 0;
    // Recomputes the table's column widths.
    virtual void refreshLayout() = 0;
    virtual void grabInput() = 0;
    virtual void releaseInput() = 0;
    // The screen's font at that point size, then refreshLayout().
    virtual void setFontSize(int pointSize);
    virtual void clearInput() = 0;
    virtual void setEditValidatorPattern(const QSet<QString> &patterns) = 0;
    virtual void addEditValidatorPattern(const QString &pattern) = 0;
    virtual void setEditValidateInput(bool on) = 0;
    virtual void loadCatalog(PictureStore *pictures, GoodsCatalogue *catalogue) = 0;
    // The event being forwarded was handled as a hot key.
    virtual void markInputConsumed() = 0;
    virtual void showSupraButton() = 0;
    virtual void showManzanaButton() = 0;

    QSize sizeHint() const override { return QSize(600, 400); }

    QBoxLayout *screenLayout() const { return mainLayout; }

signals:
    void getWeight();
    void cashIn();
    void signalQuantity(Quantity quantity);
    void signalRestartIddleTimer();
    void signalLogin();
    void signalSubTotal();
    void signalCode(QString code);
    void signalSaleRet();
    void signalChequeOpers();
    void signalStartSupra();
    void signalRepeat();
    void addGoodsCheque();
    void recAdjust();
    void goToReports();
    void exit();
    void moneyDrawer();
    void reference();
    void annulation();
    void signalKeyboardEvent(QEvent *event);
    void signalSupra();
    void signalManzanaCoupons();

public slots:
    virtual void setModels(ChequeProxyModel *proxy = nullptr, QItemSelectionModel *selmodel = nullptr,
                           QDataWidgetMapper *hdr = nullptr, QDataWidgetMapper *ftr = nullptr,
                           QDataWidgetMapper *usr = nullptr) = 0;
    virtual void setFooterVisible(bool visible, bool moveup = false) = 0;
    virtual void setVerticalHeaderVisible(bool value = false) = 0;
    virtual void clearFooter() = 0;

protected slots:
    virtual void slotChangeCurrentNumber(QString text) = 0;

protected:
    // The rule every layout sizes its table by: each column its width
    // sample plus one "X" in the screen's font, and the spare width shared
    // by the columns' weights. Nothing without a proxy.
    void fitColumns(QTableView *table, ChequeProxyModel *proxy);

    QBoxLayout *mainLayout = nullptr;

private:
    // The samples' widths in the font they were measured in: the columns
    // are fitted again on every scan.
    QFont m_measuredFont;
    QHash<QString, int> m_sampleWidths;
};
