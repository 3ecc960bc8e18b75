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
class ReferenceProxyModel;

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
    // Closes the message screen as cancelled.
    virtual void messageExitRequest() = 0;

    // Screen state machine.
    virtual bool processEvent(int eventId) = 0;
    virtual int currentStateId() const = 0;
    // The receipt, reference, document-id or service-payment screen is up.
    virtual bool isItemEntryScreen() const = 0;
    virtual void restartIddleTimer() = 0;
    // scan 1: a scanned cashier card, 0: a typed password or token. True
    // when the cashier was logged in.
    virtual bool tryLogin(const QString &text, int scan = 0) = 0;
    virtual void setExternalAuthMode() = 0;

    // Codes for the input of the current screen.
    virtual void setRestrictionScannerData(const QString &code) = 0;
    virtual void setDocIdScannerData(const QString &code) = 0;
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
    virtual void showProductMarkInput(const QString &title, const QString &prompt) = 0;
    virtual void setReturnPriceSource(const GoodsRecord &goods) = 0;
    virtual bool setSalePriceSource(const GoodsRecord &goods) = 0;
    virtual void enterMarkCheck() = 0;
    virtual void exitMarkCheck() = 0;

    // Goods reference and favourites.
    virtual void setReferenceSearchResult(int row, const CashQuantity &quantity) = 0;
    virtual void initReference(int baseSize, const CashCurrency &chequeTotal) = 0;
    virtual bool setFavoritesList(const QList<QPair<QString, QString>> &products) = 0;

    // Receipt screen.
    virtual void scrollChequeToLastItem() = 0;
    virtual void refreshChequeLayout() = 0;
    virtual void clearChequeInput() = 0;
    virtual void clearChequeFooter() = 0;
    virtual void setChequeEditValidateInput(bool on) = 0;
    virtual void setChequeEditValidatorPattern(const QSet<QString> &patterns) = 0;
    virtual void addChequeEditValidatorPattern(const QString &pattern) = 0;
    virtual void loadChequeCatalog(PictureStore *pictures, GoodsCatalogue *catalogue) = 0;

    // Close-receipt screen.
    virtual void setPaymentSums(const CashCurrency &gross, const CashCurrency &discount, const CashCurrency &round,
                                int forcedType) = 0;
    virtual void clearPaymentEntry() = 0;
    virtual void resetPaymentEntry(const QString &text) = 0;
    virtual void setCloseChequeLocked(bool locked) = 0;
    // One integer of the card terminal's information, kept by the close screen.
    virtual void setCardTerminalInfo(int info) = 0;
    // The service-payments minimum sum; only stored.
    virtual void setServiceMinimumSum(const CashCurrency &sum) = 0;
    virtual void closeChequeFinished() = 0;
    virtual void setRefundChoice(const CashCurrency &total, const QString &text, int mode) = 0;
    virtual void addRefundPayment(int data, const QString &text) = 0;
    virtual bool setExternalControlWidget(const ScrnParams &params) = 0;
    // False when the card-terminal screen could not be left.
    virtual bool quitExternalControlWidget() = 0;
    virtual void addTerminalFunctionsItem(bool add) = 0;

    // Status line and busy page.
    virtual void setStatusPrintGoods(bool on) = 0;
    virtual void setVersionLabel(const QString &text) = 0;
    virtual void setStatusToolTip(const QString &text) = 0;
    virtual void showCashBusy() = 0;
    virtual void hideCashBusy() = 0;

    // Set once when the engine attaches.
    virtual void setChequeModels(QAbstractItemModel *proxy, QItemSelectionModel *selection,
                                 QDataWidgetMapper *header, QDataWidgetMapper *footer, QDataWidgetMapper *user) = 0;
    virtual void setChequeFontSize(int size) = 0;
    virtual void setReferenceModel(QAbstractItemModel *model, ReferenceProxyModel *proxy) = 0;
    // The restriction screen's authorization-card input on or off.
    virtual void setRestrictionInputEnabled(bool enabled) = 0;
    // The table against which the restriction screen checks bypass codes.
    virtual void setRestrictionAuthCodes(AuthCodeTable *users) = 0;
    virtual void setIdleTimeout(int seconds) = 0;

    // The document chooser: the search it works with and the code patterns
    // its input accepts.
    virtual void setDocumentQuery(DocQueryController *query) = 0;
    virtual void setDocChooserValidatorPattern(const QSet<QString> &patterns) = 0;
    // The EGAIS module and the Velmora client whose answers the window shows.
    virtual void setEgaisModule(egais::Module *module) = 0;
    virtual void setVelmoraClient(VelmoraClient *client) = 0;

    // Module screens, hosted only for the enabled modules.
    virtual void addArifmetikaScreen() = 0;
    virtual void addManzanaScreen() = 0;
    virtual void addLoyaltyScreen() = 0;
    virtual void addLoymaxScreen() = 0;
    virtual void addSupraScreen() = 0;

public slots:
    // --- receipt and reference views ---
    virtual void setChequeFooterVisible(bool isVisible, bool onTop = false) = 0;
    virtual void setChequeVerticalHeaderVisible(bool visible = false) = 0;
    virtual void setReferenceFooterVisible(bool isVisible, bool onTop = false) = 0;
    virtual void setRefVerticalHeaderVisible(bool visible = false) = 0;
    virtual void setReferenceEnable(bool enabled) = 0;

    // --- ends of the module dialogues and their requests ---
    virtual void slotFinishArifmetikaProcess(bool isRefund = false) = 0;
    // The service-payment module added its change payment: close as paid.
    virtual void slotCloseArifmetikaCheque(const Currency &total) = 0;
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
};
