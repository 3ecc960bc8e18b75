#pragma once

#include "reportsystem/fields/reportsystemelements.h"

#include <QVector>

// A user who worked on a document (XML element "user").
class DocumentUser
{
public:
    DocumentUser();
    DocumentUser(const QString &name, const QString &category, int time, bool shiftCashier, bool cancelled);
    DocumentUser(const DocumentUser &) = default;
    DocumentUser &operator=(const DocumentUser &) = default;
    virtual ~DocumentUser() = default;

    virtual void appendToBson(bson_t *builder) const;

    QString name() const { return m_name.value(); }
    QString category() const { return m_category.value(); }
    int time() const { return m_time.value(); }
    bool isShiftCashier() const { return m_shiftCashier.value(); }
    bool isCancelled() const { return m_cancelled.value(); }
    // The same user: name and category are equal.
    bool sameAs(const DocumentUser &other) const;

    bool readFromBson(const bson_t *object);
    void writeXml(QXmlStreamWriter &writer) const;
    void readXml(QXmlStreamReader &reader);

private:
    ReportSystem::Name m_name;
    ReportSystem::CatName m_category;
    ReportSystem::UsrTime m_time;
    ReportSystem::ShiftCashier m_shiftCashier;
    ReportSystem::Cancelled m_cancelled;
};

// The users of a document, without two of the same name and category. The
// set keeps the order of insertion, so the first user (the cashier) and the
// written order are the same in every process.
class DocumentUserSet
{
public:
    // Only when the name or the category is not empty; never cancelled.
    void addUser(const QString &name, const QString &category, int time, bool shiftCashier);
    // Whatever the values are.
    void addUserWithVoid(const QString &name, const QString &category, bool cancelled, int time, bool shiftCashier);
    // A user already present (same name and category) stays as it was.
    void insert(const DocumentUser &user);

    int count() const { return m_users.size(); }
    bool isEmpty() const { return m_users.isEmpty(); }
    const DocumentUser &at(int i) const { return m_users.at(i); }
    // Empty texts while the set is empty.
    QString firstName() const;
    QString firstCategory() const;

    // One "users" element, only when there is a user.
    void writeXml(QXmlStreamWriter &writer) const;
    // The reader stands on the "users" start element.
    void readXml(QXmlStreamReader &reader);
    // The array "users", only when there is a user.
    void appendToBson(bson_t *builder) const;
    // False when the object has no "users".
    bool readFromBson(const bson_t *object);

private:
    QVector<DocumentUser> m_users;
};
