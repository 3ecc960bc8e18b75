#pragma once

#include "core/basestoring.h"
#include "core/cashiersession.h"
#include "receipt/shiftrecord.h"
#include "receipt/shifttotals.h"

#include <QList>
#include <QObject>

#include <functional>

class SalesStorage;

// The cash desk's working day: named by a date text taken from now plus a
// midnight interval, holding one record per fiscal shift, the day totals,
// the printer's numbers and one session per cashier. Every change is saved
// at once to the shift state; a Z report also writes the shift report file.
class Shift : public QObject
{
    Q_OBJECT
public:
    using NewShiftCallback = std::function<void(const QString &shiftId)>;

    explicit Shift(NewShiftCallback onNewShift = NewShiftCallback(), QObject *parent = nullptr);

    // Configuration.
    bool initStorage(const QString &path);
    void setCashNumber(int number) { m_cashNumber = number; }
    // The text without its leading and trailing blanks names the folder,
    // which is created when missing; an empty text is refused.
    bool setReportsPath(const QString &path);
    bool setShiftPath(const QString &path) { return setReportsPath(path); }
    bool setReportsExt(const QString &ext);
    bool setShiftIdFormat(const QString &format);
    bool setMidnightInterval(int minutes);
    void setMaxCashAmount(const CashCurrency &amount) { m_maxCashAmount = amount; }
    void setDisableReport(bool disabled) { m_reportDisabled = disabled; }

    // Queries.
    QString shiftId() const { return m_shiftId; }
    bool isOpen() const { return currentRecord().isOpen(); }
    CashierRecord cashier() const;
    qint32 printerFactoryNumber() const { return m_printerFactoryNumber; }
    qint32 documentNumber() const { return m_documentNumber; }
    qint32 shiftNumber() const { return m_shiftNumber; }
    int cashNumber() const { return m_cashNumber; }
    QString reportsPath() const { return m_reportsPath; }
    QString reportsExt() const { return m_reportsExt; }
    QString shiftIdFormat() const { return m_idFormat; }
    int midnightInterval() const { return m_midnightInterval; }
    CashCurrency maxCashAmount() const { return m_maxCashAmount; }
    const ShiftTotals &dayTotals() const { return m_dayTotals; }
    // The record held in place, then the further records of the day.
    QList<ShiftRecord> records() const;
    const ShiftRecord &currentRecord() const;
    const QList<CashierSession> &sessions() const { return m_sessions; }
    int currentSessionIndex() const { return m_currentSession; }
    QString reportFileName() const;

    // Operations.
    bool openIfClosed(bool &limitReached, SalesStorage *sales);
    bool registerLogIn(const CashierSession &session);
    bool switchCashier(const CashierRecord &cashier);
    bool setCurrentCashier(const CashierRecord &cashier) { return switchCashier(cashier); }
    bool registerLogOut();
    bool setCashier(const CashierRecord &cashier);
    bool setShiftNumber(qint32 number);
    bool setDocumentNumber(qint32 number);
    bool setPrinterFactoryNumber(qint32 number);
    bool registerCashIn(const CashCurrency &amount);
    bool registerCashOut(const CashCurrency &amount);
    bool registerReceipt(const PaymentSet &payments, const CashCurrency &net, const CashCurrency &discount, int type,
                         bool hasCorrections);
    bool registerVoid();
    bool registerZReport(const CashCurrency &closingAmount, SalesStorage *sales);
    bool save();
    bool load();
    bool writeReportFile(SalesStorage *sales);

    bool refreshShiftId();
    // After a Z report the day's next document of any kind, not only a
    // receipt, begins the new day once the day's name has changed; true
    // when it did. On the same day nothing changes.
    bool startDayAfterZ(SalesStorage *sales);
    bool isNearMidnight() const;
    bool isShiftIdOutdated() const;
    void startNewShift(SalesStorage *sales);

    // The shift state, fields 1 to 9.
    void writeShift(QDataStream &out) const;
    // False (and nothing changed) unless the whole state could be read.
    bool readShift(QDataStream &in);

signals:
    void signalWriteError(QString path);

private:
    ShiftRecord &current();
    QString candidateShiftId() const;
    bool needsNewShift() const;
    void openWaitingRecord();
    void switchSession(const CashierSession &session);
    void closeRecord(const CashCurrency &closingAmount);

    QString m_idFormat = QStringLiteral("yyMMdd");
    int m_midnightInterval = 1800;
    QString m_reportsPath;
    QString m_reportsExt = QStringLiteral("rep");
    CashCurrency m_maxCashAmount;
    BaseStoring m_storage;
    QString m_shiftId;
    qint32 m_documentNumber = 0;
    qint32 m_shiftNumber = 0;
    qint32 m_printerFactoryNumber = -1;
    int m_cashNumber = 0;
    ShiftTotals m_dayTotals;
    ShiftRecord m_firstRecord;
    QList<ShiftRecord> m_records;
    int m_currentSession = -1;
    QList<CashierSession> m_sessions;
    bool m_reportDisabled = false;
    NewShiftCallback m_onNewShift;
};
