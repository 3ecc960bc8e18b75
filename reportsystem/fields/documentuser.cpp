/*
 * Holds the user records of a document and converts them to and from BSON and XML. A DocumentUser
 * hands each conversion to its five field elements, which carry their own keys, while a
 * DocumentUserSet wraps the records in a "users" array or element. Both readers of the set build a
 * temporary record, fill it and pass it to insert, so duplicates in stored input are dropped just
 * as for users added in code. Reading adds to the users already held and does not clear them
 * first.
 */
#include "reportsystem/fields/documentuser.h"

#include "reportsystem/fields/recordio.h"

DocumentUser::DocumentUser() = default;

DocumentUser::DocumentUser(const QString &name, const QString &category, int time, bool shiftCashier, bool cancelled)
    : m_name(name)
    , m_category(category)
    , m_time(time)
    , m_shiftCashier(shiftCashier)
    , m_cancelled(cancelled)
{
}

// Time, shift-cashier flag and cancelled flag take no part, so two records that differ in those
// alone count as one user.
bool DocumentUser::sameAs(const DocumentUser &other) const
{
    return name() == other.name() && category() == other.category();
}

void DocumentUser::appendToBson(bson_t *builder) const
{
    // The order of these calls is the order of the keys in the resulting object.
    m_name.appendToBson(builder);
    m_category.appendToBson(builder);
    m_time.appendToBson(builder);
    m_shiftCashier.appendToBson(builder);
    m_cancelled.appendToBson(builder);
}

bool DocumentUser::readFromBson(const bson_t *object)
{
    m_name.readBsonOrEmpty(object);
    m_category.readBsonOrEmpty(object);
    m_time.readBsonOrEmpty(object);
    m_shiftCashier.readBsonOrEmpty(object);
    m_cancelled.readBsonOrEmpty(object);
    return true;
}

void DocumentUser::writeXml(QXmlStreamWriter &writer) const
{
    writer.writeStartElement(QString(), QStringLiteral("user"));
    // QXmlStreamWriter accepts attributes only directly after the start element, so nothing may be
    // written between that call and these.
    m_name.writeXmlAttributeWhenSet(writer);
    m_category.writeXmlAttributeWhenSet(writer);
    m_time.writeXmlAttributeWhenSet(writer);
    m_shiftCashier.writeXmlAttributeWhenSet(writer);
    m_cancelled.writeXmlAttributeWhenSet(writer);
    writer.writeEndElement();
}

void DocumentUser::readXml(QXmlStreamReader &reader)
{
    // Attributes belong to the start tag, so they must be read before skipElement moves the reader
    // to the end tag.
    m_name.readXmlAttribute(reader);
    m_category.readXmlAttribute(reader);
    m_time.readXmlAttribute(reader);
    m_shiftCashier.readXmlAttribute(reader);
    m_cancelled.readXmlAttribute(reader);
    ReportSystem::skipElement(reader);
}

void DocumentUserSet::addUser(const QString &name, const QString &category, int time, bool shiftCashier)
{
    // One filled text is enough: an empty name with category "manager" is added, two empty texts
    // are not.
    if (name.isEmpty() && category.isEmpty())
        return;
    insert(DocumentUser(name, category, time, shiftCashier, false));
}

void DocumentUserSet::addUserWithVoid(const QString &name, const QString &category, bool cancelled, int time,
                                      bool shiftCashier)
{
    insert(DocumentUser(name, category, time, shiftCashier, cancelled));
}

// Linear search, first one wins: adding ("Ann", "cashier") at time 5 and again at time 9 leaves
// one entry with time 5. A later cancelled flag for the same pair is dropped as well.
void DocumentUserSet::insert(const DocumentUser &user)
{
    for (const DocumentUser &present : qAsConst(m_users)) {
        if (present.sameAs(user))
            return;
    }
    m_users.append(user);
}

QString DocumentUserSet::firstName() const
{
    // QVector::first() requires a non-empty vector, hence the test before it.
    return m_users.isEmpty() ? QString() : m_users.first().name();
}

QString DocumentUserSet::firstCategory() const
{
    return m_users.isEmpty() ? QString() : m_users.first().category();
}

void DocumentUserSet::writeXml(QXmlStreamWriter &writer) const
{
    if (m_users.isEmpty())
        return;
    writer.writeStartElement(QString(), QStringLiteral("users"));
    for (const DocumentUser &user : m_users)
        user.writeXml(writer);
    writer.writeEndElement();
}

void DocumentUserSet::readXml(QXmlStreamReader &reader)
{
    ReportSystem::readChildElementsNamed(reader, QStringLiteral("user"), [this](QXmlStreamReader &child) {
        DocumentUser user;
        user.readXml(child);
        insert(user);
    });
}

void DocumentUserSet::appendToBson(bson_t *builder) const
{
    if (m_users.isEmpty())
        return;
    // The count passed here bounds i, so at(i) stays in range; each position also becomes the
    // element's array key.
    ReportSystem::appendObjectArray(builder, "users", m_users.size(),
                                    [this](bson_t *element, int i) { m_users.at(i).appendToBson(element); });
}

bool DocumentUserSet::readFromBson(const bson_t *object)
{
    // Tests for presence only: a "users" key that holds something other than an array adds no user
    // and still gives true.
    if (!ReportSystem::bsonHasKey(object, "users"))
        return false;
    ReportSystem::forEachArrayObject(object, "users", [this](const bson_t *element) {
        DocumentUser user;
        user.readFromBson(element);
        insert(user);
    });
    return true;
}
