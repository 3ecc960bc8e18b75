#pragma once

#include "cardpayment/scrnparams.h"
#include "core/cashcurrency.h"
#include "core/cashquantity.h"
#include "receipt/goodsrecord.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>

class AuthCodeTable;
class DocQueryController;
class VelmoraClient;
namespace egais {
class Module;
}
class GoodsCatalogue;
class PictureStore;
class QAbstractItemModel;
class QDataWidgetMapper;
class QItemSelectionModel;

// What the engine calls on the main window and what it hears from it. A
// widget, so the engine can connect to the window by signature.
class CashWindow : public QWidget
{
    Q_OBJECT

public:
    // Called with the accepted flag when the message screen closes.
    using MessageHandler = std::function<void(bool accepted)>;

    explicit CashWindow(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags())
        : QWidget(parent, flags)
    {
    }

    // Message screen: button 1 or 2 (visible, key caption, label); the mask
    // has bit 0 for the first button and bit 1 for the second. Without a
    // handler the window asks the printer status on close and, when the
    // message was accepted, retries the pending registration.
    virtual void setMsgButton(int button, bool visible, const QString &key, const QString &label) = 0;
    virtual void setMsgMessage(const QString &title, const QString &text, int mask, MessageHandler handler) = 0;

    // Screen state machine.
    virtual bool processEvent(int eventId) = 0;
    virtual int currentStateId() const = 0;
    virtual void restartIdleTimer() = 0;
    virtual void tryLogin(const QString &code, bool scanner) = 0;
    virtual void setExternalAuthMode() = 0;

    // Codes for the input of the current screen.
    virtual void setRestrictionScannerData(const QString &code) = 0;
    virtual void setDocumentChooserScannerData(const QString &code) = 0;
    virtual void setGiftCardValue(const QString &code) = 0;
    virtual void setTobaccoScannerData(const QString &code) = 0;
    virtual void setProductMarkScannerData(const QString &code) = 0;
    virtual void setAgeRestrictScannerData(const QString &code) = 0;

    // Screens of a registration that waits for the cashier. Additional
    // input of the restriction screen: 0 none, 1 prohibition, 2 excise mark,
    // 3 barcode after a local-code refusal, 4 a code for the product lookup.
    virtual void showRestrictionMsg(int action, const QString &text, int additionalInput) = 0;
    virtual void showAgeVerify(const QString &productName) = 0;
    virtual void MAXAgeVerifyResponce(bool verified) = 0;
    virtual void showTobaccoMarkInput() = 0;
    virtual void showProductMarkInput(const QString &prompt, const QString &title) = 0;
    virtual void setReturnPriceSource(const GoodsRecord &goods) = 0;
    virtual bool setSalePriceSource(const GoodsRecord &goods) = 0;
    virtual void exitMarkCheck() = 0;

    // Goods reference and favourites.
    virtual void setReferenceSearchResult(int row, const CashQuantity &quantity) = 0;
    virtual void setReferenceInit(int value, const CashCurrency &total) = 0;
    virtual bool setFavorites(const QList<QPair<QString, QString>> &products) = 0;

    // Receipt screen.
    virtual void scrollToLastItem() = 0;
    virtual void refreshLayout() = 0;
    virtual void clearChequeInput() = 0;
    virtual void clearChequeFooter() = 0;
    virtual void setValidateChequeInput(bool on) = 0;
    virtual void setChequeEditValidatorPattern(const QSet<QString> &patterns) = 0;
    virtual void addChequeEditValidatorPattern(const QString &pattern) = 0;
    virtual void loadChequeCatalog(PictureStore *pictures, GoodsCatalogue *catalogue) = 0;

    // Close-receipt screen.
    virtual void setPaymentSums(const CashCurrency &gross, const CashCurrency &discount, const CashCurrency &round,
                                int forcedType) = 0;
    virtual void clearPaymentEntry() = 0;
    virtual void resetPaymentEntry(const QString &text) = 0;
    virtual void setCloseChequeLocked(bool locked) = 0;
    virtual void closeChequeFinished() = 0;
    virtual void setRefundChoice(const CashCurrency &total, const QString &text, int mode) = 0;
    virtual void addPaymentType(int index, const QString &name) = 0;
    virtual bool setExternalControlWidget(const ScrnParams &params) = 0;
    virtual void quitExternalControlWidget() = 0;
    virtual void setTerminalMenuVisible(bool visible) = 0;

    // Status line and busy page.
    virtual void setStatusPrintGoods(bool on) = 0;
    virtual void setVersionLabel(const QString &text) = 0;
    virtual void setStatusToolTip(const QString &text) = 0;
    virtual void showCashBusy() = 0;
    virtual void hideCashBusy() = 0;

    // Set once when the engine attaches.
    virtual void setChequeModels(QAbstractItemModel *proxy, QItemSelectionModel *selection,
                                 QDataWidgetMapper *header, QDataWidgetMapper *footer, QDataWidgetMapper *user) = 0;
    virtual void setChequeViewOptions(bool linesNumShow, bool footerShow, bool moveFooterUp, int fontSize) = 0;
    virtual void setReferenceModels(QAbstractItemModel *model, QAbstractItemModel *proxy, bool enabled,
                                    bool linesNumShow, bool footerShow, bool moveFooterUp) = 0;
    virtual void setRestrictionOptions(bool cancelRestriction, AuthCodeTable *users) = 0;
    virtual void setAuthCodeTable(AuthCodeTable *users) = 0;
    virtual void setInactivityInterval(int seconds) = 0;

    // The document chooser: the search it works with and the code patterns
    // its input accepts.
    virtual void setDocumentQuery(DocQueryController *query) = 0;
    virtual void setDocumentChooserValidatorPattern(const QSet<QString> &patterns) = 0;
    // The EGAIS module and the Velmora client whose answers the window shows.
    virtual void setEgaisModule(egais::Module *module) = 0;
    virtual void setVelmoraClient(VelmoraClient *client) = 0;

public slots:
    // --- ends of the module dialogues and their requests ---
    virtual void slotFinishArifmetikaProcess(bool ok) = 0;
    virtual void slotFinishManzanaProcess() = 0;
    virtual void slotFinishLoyaltyProcess(bool ok) = 0;
    virtual void slotLoymaxCancel() = 0;
    virtual void slotSupraCancel() = 0;
    virtual void slotEgaisDocumentRequestFinished(bool ok, const QString &text) = 0;
    virtual void slotEgaisCancelRequestFinished(bool ok, const QString &text) = 0;
    virtual void velmoraRequestFinished() = 0;
    virtual void velmoraSendDocumentFinished() = 0;

    // --- age screen ---
    // The cashier confirmed the age: back to the receipt, registration goes on.
    virtual void ageApprovedSlot() = 0;
    // A verification id scanned on the age screen, for the back office.
    virtual void MAXAgeVerifyRequest(const QString &sessionId) = 0;

    // The printer front's status and progress reach these directly.
    virtual void setStatusTopText(const QString &text, int ms) = 0;
    virtual void setStatusBottomText(const QString &text, int ms) = 0;
    virtual void setProgressRange(int maximum, int minimum) = 0;
    virtual void setProgressValue(int value) = 0;

signals:
    void signalProductSelected(const QString &code);
    void signalSalePriceSelected(int index);
    void setProductPrice(const Currency &price);
    void signalAddChequeItem(const QString &code, const Quantity &quantity, bool inProgress);
    void signalAnswerReady(int item, const QString &text, PayScreen::ScreenAnswerSign sign);
    void signalStartFiscalDatesReport(const QDate &from, const QDate &to);
    void signalCustomerAddress(const QString &address);
    void signalGiftCardCommited(const QString &number);
    void getWeight();
    void signalStartSupra();
    void signalSupra();
    void signalCloseCheque();
    void signalRefund();
};
