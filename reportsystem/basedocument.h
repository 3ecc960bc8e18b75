#pragma once

#include "reportsystem/docrecord.h"

#include <QDateTime>
#include <QList>
#include <QString>

// A stored document of the shift: header fields, users and typed lists of
// entries ("goods", "services", "cards", "payments", ...).
class BaseDocument
{
public:
    BaseDocument(int typeCode, const QString &shiftId, int cashNumber, unsigned docNumber, int fiscalDocNumber,
                 const QString &factoryNumber, const QDateTime &time, const QString &version);
    virtual ~BaseDocument();

    int typeCode() const { return m_typeCode; }
    DocRecord &header() { return m_header; }
    const DocRecord &header() const { return m_header; }
    void setField(const QString &key, const QVariant &value) { m_header.set(key, value); }
    QVariant field(const QString &key) const { return m_header.value(key); }

    // Added only when the name or the role text is not empty.
    void addUser(const QString &name, const QString &role, const QDateTime &time, bool shiftCashier);
    const QList<DocumentUser> &users() const { return m_users; }

    void addEntry(const QString &list, const DocRecord &entry);
    QList<DocRecord> entries(const QString &list) const;

    QString xmlText() const;

protected:
    virtual QString elementName() const;

private:
    int m_typeCode;
    DocRecord m_header;
    QList<DocumentUser> m_users;
    QList<QPair<QString, DocRecord>> m_entries;
};
