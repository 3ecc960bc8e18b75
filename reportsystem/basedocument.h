#pragma once

#include "reportsystem/fields/documentuser.h"
#include "reportsystem/fields/reportsystemelements.h"

#include <QDateTime>
#include <QString>

#include <functional>

// A stored document of the shift: receipt, X or Z report, cash-in or
// cash-out. It writes itself as one XML "doc" element and as a BSON object,
// field by field, and reads itself back from both. The elements are public
// so the store and the search can read and key on them directly.
class BaseDocument
{
public:
    BaseDocument(const QString &shiftId, int cashNumber, int documentNumber, int totalDocNumber,
                 int fiscalDocumentNumber, const QString &guid, int type, const QString &cashRegister,
                 const QDateTime &timeStamp, const QString &version);
    // Only to be read from a stored form.
    BaseDocument();
    virtual ~BaseDocument();

    virtual void writeXml(QXmlStreamWriter &writer) const = 0;
    // The reader stands on the "doc" start element and ends behind its end.
    virtual bool readXml(QXmlStreamReader &reader) = 0;
    virtual void toBSON(bson_t *builder) const = 0;
    virtual bool fromBSON(const bson_t *object) = 0;

    int documentNumber() const { return docNumber.value(); }
    int cashNumber() const { return cash.value(); }
    QString cashRegister() const { return ecr.value(); }
    bool isCancelled() const { return cancelled.value(); }
    QString reference() const { return ref.value(); }
    QDateTime timeStamp() const { return ts.value(); }
    QString version() const { return ver.value(); }
    bool isCorrection() const { return correction.value(); }

    void setFiscalDocNum(int number) { fiscalDocNum.setValue(number); }
    void setMissedTotalDocNum(bool missed) { missedTotalDocNum.setValue(missed); }
    void setCancelled(bool on) { cancelled.setValue(on); }
    void setCashCancelled(bool on) { cashCancelled.setValue(on); }
    void setReference(const QString &text) { ref.setValue(text); }
    void setCorrection(bool on) { correction.setValue(on); }
    void setCardHash(const QString &hash) { cardHash.setValue(hash); }
    void setManzanaUserStatus(const QString &status) { manzanaUserStatus.setValue(status); }

    // Nothing when both name and category are empty.
    void addUser(const QString &name, const QString &category, int time, bool shiftCashier);
    void addUserWithVoid(const QString &name, const QString &category, bool cancelled, int time, bool shiftCashier);
    QString firstUserName() const { return m_users.firstName(); }
    QString firstUserCategory() const { return m_users.firstCategory(); }
    const DocumentUserSet &users() const { return m_users; }

    // Shift id (6 characters), cash number (2 digits), document number (4 digits).
    QString documentId() const;
    // "ПРОДАЖА" or "ВОЗВРАТ ПРОДАЖИ" for a receipt; empty for other kinds.
    QString receiptTypeText() const;
    // The "doc" element alone: no XML declaration, no formatting.
    QString toXmlString() const;

    static void skipElement(QXmlStreamReader &reader);

    ReportSystem::DocumentType type;
    ReportSystem::Guid guid;
    ReportSystem::CashNumber cash;
    ReportSystem::ShiftId shift;
    ReportSystem::DocumentNumber docNumber;
    ReportSystem::FiscalDocNum fiscalDocNum;
    ReportSystem::CashRegister ecr;
    ReportSystem::TotalDocNum totalDocNum;
    ReportSystem::MissedTotalDocNum missedTotalDocNum;
    ReportSystem::FiscalDocumentNumber fiscalDocumentNumber;
    ReportSystem::TimeStamp ts;
    ReportSystem::Cancelled cancelled;
    ReportSystem::CashCancelled cashCancelled;
    ReportSystem::Reference ref;
    ReportSystem::Format format;
    ReportSystem::Version ver;
    ReportSystem::ManzanaUserStatus manzanaUserStatus;
    ReportSystem::CardHash cardHash;
    ReportSystem::IsCorrection correction;

protected:
    // Opens "doc", writes the common attributes and the users; the kind
    // writes its children and closes it.
    void writeCommonXml(QXmlStreamWriter &writer) const;
    void readCommonXml(QXmlStreamReader &reader);
    void writeCommonBson(bson_t *builder) const;
    bool readCommonBson(const bson_t *object);
    // The whole "doc" element: the common attributes, then each child by
    // name ("users" here, the rest through readChild, which skips what it
    // does not know and leaves the reader on the child's end element).
    void readDocXml(QXmlStreamReader &reader, const std::function<void(QXmlStreamReader &)> &readChild);

private:
    DocumentUserSet m_users;
};

