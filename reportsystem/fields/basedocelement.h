#pragma once

#include "core/cashcurrency.h"
#include "core/percent.h"
#include "reportsystem/fields/elementforms.h"

#include <bson/bson.h>

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace ReportSystem {

// Writes and reads a field as an attribute of the current XML element.
class XmlAttribute
{
public:
    void write(QXmlStreamWriter &writer, const QString &namespaceUri, const QString &name, const QString &value) const
    {
        writer.writeAttribute(namespaceUri, name, value);
    }
    // The empty text when the attribute is absent.
    QString read(const QXmlStreamReader &reader, const QString &name) const
    {
        return reader.attributes().value(name).toString();
    }
};

// One field of a document or record: its name is at once the XML attribute
// and the BSON key. Optional (1) fields are left out of both forms while
// they hold their empty value; mandatory (0) ones are always written.
template <typename T, typename XmlPolicy, int Optional>
class BaseDocElement
{
public:
    using ValueType = T;
    static constexpr bool kOptional = Optional != 0;

    explicit BaseDocElement(const T &value) : m_value(value) {}
    BaseDocElement(const BaseDocElement &) = default;
    BaseDocElement &operator=(const BaseDocElement &) = default;

    virtual void appendToBson(bson_t *builder) const { (void)builder; }
    virtual ~BaseDocElement() = default;
    virtual T emptyValue() const { return T(); }
    virtual T initialValue() const { return emptyValue(); }
    virtual QString toString() const = 0;
    virtual void fromString(const QString &text) = 0;
    virtual const char *name() const = 0;
    virtual const char *xmlNamespace() const { return ""; }
    virtual bool readFromBson(const bson_t *object)
    {
        (void)object;
        return true;
    }

    T value() const { return m_value; }
    void setValue(const T &value) { m_value = value; }
    bool isEmpty() const { return m_value == emptyValue(); }
    // Whether the record's rule writes it: mandatory, or holding a value.
    bool isWritten() const { return !kOptional || !isEmpty(); }

    void writeXmlAttribute(QXmlStreamWriter &writer) const
    {
        m_xml.write(writer, QString::fromLatin1(xmlNamespace()), QString::fromLatin1(name()), toString());
    }
    void writeXmlAttributeWhenSet(QXmlStreamWriter &writer) const
    {
        if (isWritten())
            writeXmlAttribute(writer);
    }
    // An absent attribute reads as the empty text.
    void readXmlAttribute(const QXmlStreamReader &reader) { fromString(m_xml.read(reader, QString::fromLatin1(name()))); }
    // An absent key gives the empty value.
    void readBsonOrEmpty(const bson_t *object)
    {
        if (bsonHasKey(object, name()))
            readFromBson(object);
        else
            m_value = emptyValue();
    }

protected:
    T m_value;
    XmlPolicy m_xml;
};

template <int Optional>
class BaseTextElement : public BaseDocElement<QString, XmlAttribute, Optional>
{
public:
    explicit BaseTextElement(const QString &value) : BaseDocElement<QString, XmlAttribute, Optional>(value) {}
    void appendToBson(bson_t *builder) const override
    {
        if (this->isWritten())
            bsonAppendText(builder, this->name(), this->m_value);
    }
    QString toString() const override { return this->m_value; }
    void fromString(const QString &text) override { this->m_value = text; }
    bool readFromBson(const bson_t *object) override
    {
        fromString(bsonText(object, this->name()));
        return true;
    }
};

template <int Optional>
class BaseNumElement : public BaseDocElement<qint32, XmlAttribute, Optional>
{
public:
    explicit BaseNumElement(qint32 value) : BaseDocElement<qint32, XmlAttribute, Optional>(value) {}
    void appendToBson(bson_t *builder) const override
    {
        if (this->isWritten())
            bson_append_int32(builder, this->name(), -1, this->m_value);
    }
    QString toString() const override { return QString::number(this->m_value); }
    void fromString(const QString &text) override { this->m_value = intFromText(text); }
    bool readFromBson(const bson_t *object) override
    {
        this->m_value = bsonInt(object, this->name());
        return true;
    }
};

template <int Optional>
class BaseBoolElement : public BaseDocElement<bool, XmlAttribute, Optional>
{
public:
    explicit BaseBoolElement(bool value) : BaseDocElement<bool, XmlAttribute, Optional>(value) {}
    void appendToBson(bson_t *builder) const override
    {
        if (this->isWritten())
            bson_append_bool(builder, this->name(), -1, this->m_value);
    }
    QString toString() const override { return boolText(this->m_value); }
    void fromString(const QString &text) override { this->m_value = boolFromText(text); }
    bool readFromBson(const bson_t *object) override
    {
        this->m_value = bsonBool(object, this->name());
        return true;
    }
};

// Values kept as a 32-bit count (money, percent, quantity): the count is
// their BSON form, and a key without a number reads as kNoNumber.
template <typename T, int Optional>
class BaseCountElement : public BaseDocElement<T, XmlAttribute, Optional>
{
public:
    explicit BaseCountElement(const T &value) : BaseDocElement<T, XmlAttribute, Optional>(value) {}
    void appendToBson(bson_t *builder) const override
    {
        if (this->isWritten())
            bson_append_int32(builder, this->name(), -1, this->m_value.value());
    }
    QString toString() const override { return this->m_value.toString(); }
    bool readFromBson(const bson_t *object) override
    {
        this->m_value = T(bsonInt(object, this->name()));
        return true;
    }
};

template <int Optional>
class BaseCurrencyElement : public BaseCountElement<CashCurrency, Optional>
{
public:
    explicit BaseCurrencyElement(const CashCurrency &value) : BaseCountElement<CashCurrency, Optional>(value) {}
    void fromString(const QString &text) override { this->m_value = moneyFromText(text); }
};

// PerCent itself turns a negative count into 0 and folds one above 100 %.
template <int Optional>
class BasePercentElement : public BaseCountElement<PerCent, Optional>
{
public:
    explicit BasePercentElement(const PerCent &value) : BaseCountElement<PerCent, Optional>(value) {}
    void fromString(const QString &text) override { this->m_value = PerCent(moneyFromText(text).value()); }
};

// Quantities; EmptyCount is the count left out.
template <qint32 EmptyCount>
class BaseQuantityElement : public BaseCountElement<CashQuantity, 1>
{
public:
    explicit BaseQuantityElement(const CashQuantity &value) : BaseCountElement<CashQuantity, 1>(value) {}
    CashQuantity emptyValue() const override { return CashQuantity(EmptyCount); }
};

} // namespace ReportSystem
