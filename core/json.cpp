#include "core/json.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QStringList>
#include <QVariantHash>
#include <QVariantList>
#include <QVariantMap>

#include <algorithm>
#include <functional>
#include <cmath>

namespace {

// Deeper input is refused rather than risking the stack.
constexpr int MAX_NESTING = 256;

enum class Token {
    None,
    CurlyOpen,
    CurlyClose,
    SquareOpen,
    SquareClose,
    Colon,
    Comma,
    DoubleQuote,
    SingleQuote,
    Number,
    True,
    False,
    Null
};

class Reader
{
public:
    explicit Reader(const QString &text) : m_text(text) {}

    QVariant readValue(bool &ok, int depth);

private:
    void skipBlanks();
    Token peekToken();
    bool startsWith(const char *word) const;
    template <typename Container, typename ReadElement>
    Container readContainer(bool &ok, int depth, Token close, ReadElement readElement);
    QVariantMap readObject(bool &ok, int depth);
    QVariantList readArray(bool &ok, int depth);
    QVariant readString(bool &ok);
    QVariant readNumber(bool &ok);

    const QString &m_text;
    int m_pos = 0;
};

void Reader::skipBlanks()
{
    while (m_pos < m_text.size()) {
        const QChar c = m_text.at(m_pos);
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            break;
        ++m_pos;
    }
}

bool Reader::startsWith(const char *word) const
{
    return m_text.midRef(m_pos).startsWith(QLatin1String(word));
}

Token Reader::peekToken()
{
    skipBlanks();
    if (m_pos >= m_text.size())
        return Token::None;
    const ushort c = m_text.at(m_pos).unicode();
    switch (c) {
    case '{': return Token::CurlyOpen;
    case '}': return Token::CurlyClose;
    case '[': return Token::SquareOpen;
    case ']': return Token::SquareClose;
    case ':': return Token::Colon;
    case ',': return Token::Comma;
    case '"': return Token::DoubleQuote;
    case '\'': return Token::SingleQuote;
    case '-': return Token::Number;
    default: break;
    }
    if (c >= '0' && c <= '9')
        return Token::Number;
    if (startsWith("true"))
        return Token::True;
    if (startsWith("false"))
        return Token::False;
    if (startsWith("null"))
        return Token::Null;
    return Token::None;
}

QVariant Reader::readValue(bool &ok, int depth)
{
    switch (peekToken()) {
    case Token::CurlyOpen:
        return readObject(ok, depth + 1);
    case Token::SquareOpen:
        return readArray(ok, depth + 1);
    case Token::DoubleQuote:
    case Token::SingleQuote:
        return readString(ok);
    case Token::Number:
        return readNumber(ok);
    case Token::True:
        m_pos += 4;
        return QVariant(true);
    case Token::False:
        m_pos += 5;
        return QVariant(false);
    case Token::Null:
        m_pos += 4;
        return QVariant();
    default:
        ok = false;
        return QVariant();
    }
}

// Objects and arrays: commas between elements are skipped, not required.
template <typename Container, typename ReadElement>
Container Reader::readContainer(bool &ok, int depth, Token close, ReadElement readElement)
{
    if (depth > MAX_NESTING) {
        ok = false;
        return Container();
    }
    ++m_pos; // the opening bracket
    Container container;
    for (;;) {
        const Token token = peekToken();
        if (token == Token::None) {
            ok = false;
            return Container();
        }
        if (token == Token::Comma) {
            ++m_pos;
            continue;
        }
        if (token == close) {
            ++m_pos;
            return container;
        }
        if (!readElement(token, container)) {
            ok = false;
            return Container();
        }
    }
}

QVariantMap Reader::readObject(bool &ok, int depth)
{
    return readContainer<QVariantMap>(ok, depth, Token::CurlyClose, [&](Token token, QVariantMap &map) {
        if (token != Token::DoubleQuote && token != Token::SingleQuote)
            return false;
        const QString key = readString(ok).toString();
        if (!ok || peekToken() != Token::Colon)
            return false;
        ++m_pos;
        const QVariant value = readValue(ok, depth);
        if (!ok)
            return false;
        map.insert(key, value);
        return true;
    });
}

QVariantList Reader::readArray(bool &ok, int depth)
{
    return readContainer<QVariantList>(ok, depth, Token::SquareClose, [&](Token, QVariantList &list) {
        const QVariant value = readValue(ok, depth);
        if (!ok)
            return false;
        list.append(value);
        return true;
    });
}

QVariant Reader::readString(bool &ok)
{
    const QChar quote = m_text.at(m_pos++);
    QString out;
    while (m_pos < m_text.size()) {
        const QChar c = m_text.at(m_pos++);
        if (c == quote)
            return out;
        if (c != QLatin1Char('\\')) {
            out.append(c);
            continue;
        }
        if (m_pos >= m_text.size())
            break;
        const QChar e = m_text.at(m_pos++);
        switch (e.unicode()) {
        case '"':
        case '\\':
        case '/':
            out.append(e);
            break;
        case 'b': out.append(QChar(0x08)); break;
        case 'f': out.append(QChar(0x0C)); break;
        case 'n': out.append(QChar(0x0A)); break;
        case 'r': out.append(QChar(0x0D)); break;
        case 't': out.append(QChar(0x09)); break;
        case 'u': {
            if (m_text.size() - m_pos < 4) {
                ok = false;
                return QVariant();
            }
            bool hexOk = false;
            const ushort code = m_text.mid(m_pos, 4).toUShort(&hexOk, 16);
            out.append(QChar(hexOk ? code : ushort(0)));
            m_pos += 4;
            break;
        }
        default:
            break; // an unknown escape is dropped
        }
    }
    ok = false;
    return QVariant();
}

QVariant Reader::readNumber(bool &ok)
{
    static const QString numberChars = QStringLiteral("0123456789+-.eE");
    const int start = m_pos;
    while (m_pos < m_text.size() && numberChars.contains(m_text.at(m_pos)))
        ++m_pos;
    const QString number = m_text.mid(start, m_pos - start);

    bool converted = false;
    if (number.contains(QLatin1Char('.'))) {
        const double d = number.toDouble(&converted);
        // "1.2.3" is not a number; reading it as 0 would hide the fault.
        if (!converted || !std::isfinite(d)) {
            ok = false;
            return QVariant();
        }
        return QVariant(d);
    }
    if (number.startsWith(QLatin1Char('-'))) {
        const int i = number.toInt(&converted);
        if (converted)
            return QVariant(i);
        const qlonglong ll = number.toLongLong(&converted);
        if (converted)
            return QVariant(ll);
        return QVariant(number);
    }
    const uint u = number.toUInt(&converted);
    if (converted)
        return QVariant(u);
    const qulonglong ull = number.toULongLong(&converted);
    if (converted)
        return QVariant(ull);
    return QVariant(number);
}

// Writing

QByteArray quoted(const QString &text)
{
    QString s;
    s.reserve(text.size() + 2);
    s.append(QLatin1Char('"'));
    for (const QChar c : text) {
        const ushort u = c.unicode();
        switch (u) {
        case '\\': s.append(QLatin1String("\\\\")); break;
        case '"': s.append(QLatin1String("\\\"")); break;
        case 0x08: s.append(QLatin1String("\\b")); break;
        case 0x0C: s.append(QLatin1String("\\f")); break;
        case 0x0A: s.append(QLatin1String("\\n")); break;
        case 0x0D: s.append(QLatin1String("\\r")); break;
        case 0x09: s.append(QLatin1String("\\t")); break;
        default:
            // Raw control characters are not valid inside a JSON string.
            if (u < 0x20 || (u >= 0x7F && u <= 0x9F))
                s.append(QStringLiteral("\\u%1").arg(u, 4, 16, QLatin1Char('0')));
            else
                s.append(c);
        }
    }
    s.append(QLatin1Char('"'));
    return s.toUtf8();
}

bool writeValue(const QVariant &data, QByteArray &out);

bool writePairs(const QList<QString> &keys, const std::function<QVariant(const QString &)> &valueOf,
                QByteArray &out)
{
    out += "{ ";
    bool first = true;
    for (const QString &key : keys) {
        if (!first)
            out += ", ";
        first = false;
        out += quoted(key);
        out += " : ";
        if (!writeValue(valueOf(key), out))
            return false;
    }
    out += " }";
    return true;
}

bool writeValue(const QVariant &data, QByteArray &out)
{
    if (!data.isValid()) {
        out += "null";
        return true;
    }
    const int type = data.userType();
    if (type == QMetaType::QVariantList || type == QMetaType::QStringList) {
        out += "[ ";
        bool first = true;
        for (const QVariant &element : data.toList()) {
            if (!first)
                out += ", ";
            first = false;
            if (!writeValue(element, out))
                return false;
        }
        out += " ]";
        return true;
    }
    if (type == QMetaType::QVariantHash) {
        // Sorted, so the same hash always gives the same bytes.
        const QVariantHash hash = data.toHash();
        QList<QString> keys = hash.keys();
        std::sort(keys.begin(), keys.end());
        return writePairs(keys, [&hash](const QString &k) { return hash.value(k); }, out);
    }
    if (type == QMetaType::QVariantMap) {
        const QVariantMap map = data.toMap();
        return writePairs(map.keys(), [&map](const QString &k) { return map.value(k); }, out);
    }
    if (type == QMetaType::QString || type == QMetaType::QByteArray) {
        out += quoted(data.toString());
        return true;
    }
    if (type == QMetaType::Double || type == QMetaType::Float) {
        const double d = data.toDouble();
        if (!std::isfinite(d))
            return false;
        // Shortest text that reads back as the same double. The reader takes
        // a number without '.' for an integer or a text, so the mantissa
        // always gets one ("1.0e+20", "5.0").
        QString text = QString::number(d, 'g', QLocale::FloatingPointShortest);
        if (!text.contains(QLatin1Char('.'))) {
            const int exponent = text.indexOf(QLatin1Char('e'));
            text.insert(exponent < 0 ? text.size() : exponent, QLatin1String(".0"));
        }
        out += text.toLatin1();
        return true;
    }
    if (type == QMetaType::Bool) {
        out += data.toBool() ? "true" : "false";
        return true;
    }
    if (type == QMetaType::ULongLong) {
        out += QByteArray::number(data.toULongLong());
        return true;
    }
    if (data.canConvert<qlonglong>()) {
        bool converted = false;
        const qlonglong v = data.toLongLong(&converted);
        if (converted) {
            out += QByteArray::number(v);
            return true;
        }
    }
    if (type == QMetaType::QDateTime) {
        out += quoted(data.toDateTime().toString());
        return true;
    }
    if (type == QMetaType::QDate) {
        out += quoted(data.toDate().toString());
        return true;
    }
    if (data.canConvert<QString>()) {
        out += quoted(data.toString());
        return true;
    }
    return false;
}

} // namespace

QVariant jsonParse(const QString &json, bool &ok)
{
    ok = true;
    if (json.isNull())
        return QVariant();
    Reader reader(json);
    return reader.readValue(ok, 0);
}

QVariant jsonParse(const QString &json)
{
    bool ok = true;
    return jsonParse(json, ok);
}

QByteArray jsonSerialize(const QVariant &data, bool &ok)
{
    QByteArray out;
    ok = writeValue(data, out);
    if (!ok)
        return QByteArray();
    return out;
}

QByteArray jsonSerializeBytes(const QVariant &data)
{
    bool ok = true;
    return jsonSerialize(data, ok);
}

QString jsonSerializeString(const QVariant &data)
{
    return QString::fromUtf8(jsonSerializeBytes(data));
}
