#pragma once

#include "fiscal/fp_shtrihexchange.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace qrcodegen {
class QrCode;
}

// The Shtrih-M model driver: every fiscal operation of the front becomes the
// Shtrih-M commands of that action, appended to the list it is given, each
// with its answer check, fail action and repeat delay. The exchange below
// runs the lists and keeps the device state that the checks and the state
// queries read.
//
// The fiscal-storage command family (0xFF 0x..) and the FN-only steps are
// used on models of protocol level 1014 and above; older models get the
// classic commands.
class FP_Shtrih : public FP_ShtrihExchange
{
    Q_OBJECT

public:
    // Protocol levels of the model table.
    enum ProtocolLevel {
        PL_EKLZ = 1012, // registers with an EKLZ journal: classic commands only
        PL_PTK = 1013,
        PL_FN = 1014    // registers with a fiscal storage module
    };

    FP_Shtrih(bool debug, const QString &storageDirectory, QObject *parent = nullptr);
    ~FP_Shtrih() override;

    // --- set-up, models and state
    int printerType() const override;
    bool initModel(const QString &model) override;
    void setNumericOption(int kind, int value) override;
    void selectModelByCode(int code);
    // The model identity: code (0 while none is chosen), protocol level, sensors the model has.
    using FP_ShtrihExchange::modelCode;
    using FP_ShtrihExchange::protocolLevel;
    using FP_ShtrihExchange::sensorMask;
    bool isFnRegister() const { return protocolLevel >= PL_FN; }

    bool isShiftOpen() const override;
    bool isShiftOver24h() const override;
    bool isDocumentOpen() const override;
    bool getDateRange(QDate &first, QDate &last) const override;
    bool getYearRange(int &first, int &last) const override;
    int getModeFlags(char &valid) const override;
    qint64 getTaxpayerNumber() const override;
    int maxReceiptItems() const override;
    bool isCapable() const override;
    bool hasCapability95(quint32 first, quint32 second) const override;
    bool hasCapability96(quint32 first, quint32 second) const override;
    void reservedHook(quint32 first, quint32 second) override;
    bool closeDocument(FiscalCommandList &list, bool cut) override;

    // The text in the driver codec, padded with bytes 0 or cut to width bytes.
    QByteArray deviceText(const QString &text, int width) const;
    // "name&inn": the cashier name and the cashier's taxpayer number.
    static void splitCashierText(const QString &text, QString &name, QString &inn);
    bool setCashierName(FiscalCommandList &list, const QString &name);
    // Line widths as set (by the settings or the font answers), without the
    // fallback that getMaxLineWidth gives for an unknown width.
    int normalLineWidth() const { return storedMaxLineWidth(); }
    int boldLineWidth() const { return storedMaxBoldLineWidth(); }
    // The tax inspector's password read from the device by fetchTaxPassword; 0 while none.
    int taxPassword() const;

    // --- receipts and payments
    bool openDocument(FiscalCommandList &list, int documentCode, const QString &owner) override;
    bool printRecItem(FiscalCommandList &list, const QString &text, const CashCurrency &price,
                      const CashQuantity &quantity, int tax, int department, int paymentSubject,
                      const QString &markingCode, int ignored, int markKind, const QString &ignoredText) override;
    bool printRecRefund(FiscalCommandList &list, const QString &text, const CashCurrency &price,
                        const CashQuantity &quantity, int tax, int department, int paymentSubject,
                        const QString &markingCode, int ignored) override;
    bool printRecItemVoid(FiscalCommandList &list, const QString &text, const CashCurrency &price,
                          const CashQuantity &quantity, int tax, int department) override;
    bool printReceiptDiscount(FiscalCommandList &list, const QString &text) override;
    bool printSubtotal(FiscalCommandList &list) override;
    bool endFiscalDocument(FiscalCommandList &list, const QString &customerContact,
                           const QString &customerInn) override;
    bool printRecVoid(FiscalCommandList &list) override;
    bool cancelReceiptChecked(FiscalCommandList &list, const CashCurrency &expected, bool refund) override;
    bool testReceiptTotal(FiscalCommandList &list, const CashCurrency &expected, int documentKind) override;
    bool printRecCashIn(FiscalCommandList &list, const CashCurrency &amount) override;
    bool printRecCashOut(FiscalCommandList &list, const CashCurrency &amount) override;
    bool openDrawer(FiscalCommandList &list, int drawer) override;
    bool cutReceipt(FiscalCommandList &list) override;
    bool printLine_(FiscalCommandList &list, const QString &text) override;
    bool printBoldLine_(FiscalCommandList &list, const QString &text) override;
    bool printFontLine(FiscalCommandList &list, int font, const QString &text) override;
    bool printHeaderLine(FiscalCommandList &list, const QString &text, int number) override;
    bool feedPaper(FiscalCommandList &list, int lines, int flags) override;
    bool printCliche(FiscalCommandList &list) override;
    bool wait4finishPrinting(FiscalCommandList &list) override;

    // --- reports, registers and service operations
    bool printXReport(FiscalCommandList &list, const QString &cashier) override;
    bool printZReport(FiscalCommandList &list, const QString &cashier) override;
    bool openShift(FiscalCommandList &list, const QString &cashier) override;
    bool restartKKT(FiscalCommandList &list) override;
    bool setTime(FiscalCommandList &list, const QTime &time) override;
    bool setDate(FiscalCommandList &list, const QDate &date) override;
    bool requestStatus(FiscalCommandList &list) override;
    bool requestFnStatus(FiscalCommandList &list) override;
    bool requestFnNumber(FiscalCommandList &list) override;
    bool requestDeviceType(FiscalCommandList &list) override;
    bool getPrinterReady(FiscalCommandList &list) override;
    bool resetPrinter(FiscalCommandList &list) override;
    bool beep(FiscalCommandList &list) override;
    bool fetchTaxPassword(FiscalCommandList &list) override;
    bool requestCashRegister(FiscalCommandList &list) override;
    bool requestMoneyRegister(FiscalCommandList &list, int department, bool refund) override;
    bool requestMoneyRegister2(FiscalCommandList &list, int registerNumber) override;
    bool requestOperationRegister(FiscalCommandList &list, int registerNumber) override;
    bool getFiscalReceiptNumber(FiscalCommandList &list, int refund) override;
    bool getShiftTotalizers(FiscalCommandList &list, RegisterCache &totals) override;
    bool getCashDiscountTotals(FiscalCommandList &list, RegisterCache &totals, int kind) override;
    bool printShiftPeriodFiscalReport(FiscalCommandList &list, int taxPassword) override;
    bool printDatePeriodFiscalReport(FiscalCommandList &list, int taxPassword, const QDate &first,
                                     const QDate &last, int full) override;

    // --- marks, correction and sectoral data
    bool sendTlvData(FiscalCommandList &list, int tag, const QString &value) override;
    bool addIdentificationMark(FiscalCommandList &list, const QString &markingCode, int markKind) override;
    bool checkProductMark(FiscalCommandList &list, const QString &markingCode, const QString &cashier,
                          int plannedStatus, int &quantity) override;
    bool acceptProductMark(FiscalCommandList &list, int decision) override;
    MarkCheckStatus markCheckResult() const override;
    bool setSectoralData(FiscalCommandList &list, const QString &value) override;
    bool setDocumentPrintOn(FiscalCommandList &list) override;
    bool setDocumentPrintOff(FiscalCommandList &list) override;
    bool sendCorrectionType(FiscalCommandList &list, int ignored) override;
    bool sendCorrectionReasonDate(FiscalCommandList &list, const QDate &date) override;
    bool sendCorrectedDocFP(FiscalCommandList &list, const QString &text) override;
    bool syncFnDocumentState(FiscalCommandList &list, const QString &cashier, const CashCurrency &cash,
                             const CashCurrency &electronic) override;
    // Value of tag 1162 for a mark (big-endian, unlike the rest of the protocol).
    static QByteArray productCodeValue(const QString &markingCode);

    // --- barcodes, QR codes and graphics
    bool printBarcode(FiscalCommandList &list, const QString &digits) override;
    bool printCode128(FiscalCommandList &list, const QString &text) override;
    bool printQrCode(FiscalCommandList &list, const QString &text, int moduleSize, int level) override;
    bool loadGraphics(FiscalCommandList &list, int line, const QByteArray &dots) override;
    bool loadGraphicsExt(FiscalCommandList &list, int line, const QByteArray &dots) override;
    bool printGraphics(FiscalCommandList &list, int firstLine, int lastLine) override;
    bool printGraphicsEx(FiscalCommandList &list, int firstLine, int lastLine) override;
    // The graphics lines of a drawn QR symbol: one line per module row,
    // repeated moduleSize times unless rowsOnce, with a blank line before
    // and after; 40 bytes each, the first dot of a byte in its lowest bit.
    static QList<QByteArray> qrGraphicsLines(const qrcodegen::QrCode &symbol, int moduleSize, bool rowsOnce);

    // Widest drawn QR row and the Code 128 line, in dots.
    static constexpr int kGraphicsWidthDots = 320;
    static constexpr int kGraphicsLineBytes = 40;
    static constexpr int kCode128LineBytes = 64;

private:
    template <typename Check>
    bool add(FiscalCommandList &list, const QByteArray &frame, int failAction, const Check &check,
             int repeatDelayMs = 0);
    bool add(FiscalCommandList &list, const QByteArray &frame);
    // Sale (1) or refund (2) line of the FN command family.
    QByteArray operationFrame(int operationType, const QString &text, const CashCurrency &price,
                              const CashQuantity &quantity, int tax, int department, int paymentSubject) const;
    bool nativeQrCode(FiscalCommandList &list, const QByteArray &bytes, int moduleSize, int level);
    bool drawnQrCode(FiscalCommandList &list, const QByteArray &bytes, int moduleSize, int level);
};
