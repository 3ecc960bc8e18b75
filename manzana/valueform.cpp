#include "manzana/valueform.h"

#include "core/typedamount.h"

namespace manzana {

void ValueForm::setText(std::string *&element, const QString &text)
{
    if (!element)
        element = new std::string;
    *element = text.toUtf8().toStdString();
}

void ValueForm::setText(std::string &element, const QString &text)
{
    element = text.toUtf8().toStdString();
}

QString ValueForm::text(const std::string *element)
{
    return element ? text(*element) : QString();
}

QString ValueForm::text(const std::string &element)
{
    return QString::fromUtf8(element.data(), int(element.size()));
}

void ValueForm::clear(std::string *&element)
{
    delete element;
    element = nullptr;
}

QString ValueForm::moneyText(const CashCurrency &money)
{
    return money.toString();
}

CashCurrency ValueForm::money(const std::string *element)
{
    return element ? currencyFromText(text(*element)) : CashCurrency(0);
}

QString ValueForm::quantityText(const CashQuantity &quantity)
{
    return quantity.toString();
}

CashQuantity ValueForm::quantity(const std::string &element)
{
    return quantityFromText(text(element));
}

QString ValueForm::percentText(qint32 thousandths)
{
    const qint64 v = thousandths < 0 ? -qint64(thousandths) : qint64(thousandths);
    return QStringLiteral("%1%2.%3")
        .arg(thousandths < 0 ? QStringLiteral("-") : QString())
        .arg(v / 1000)
        .arg(v % 1000, 3, 10, QLatin1Char('0'));
}

qint32 ValueForm::clampPercent(qint64 thousandths)
{
    if (thousandths < 0)
        return 0;
    return thousandths > 100000 ? 100000 : qint32(thousandths);
}

qint32 ValueForm::percent(const QString &source)
{
    QString text = source.simplified();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    QString kept;
    for (const QChar c : text)
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.'))
            kept.append(c);
    if (kept.isEmpty())
        return 0;
    const int dot = kept.indexOf(QLatin1Char('.'));
    QString whole = dot < 0 ? kept : kept.left(dot);
    QString fraction = dot < 0 ? QString() : kept.mid(dot + 1).remove(QLatin1Char('.'));
    fraction = fraction.left(3).leftJustified(3, QLatin1Char('0'));
    // Digits past any sane percentage: held at 100 %.
    whole.remove(QRegExp(QStringLiteral("^0+")));
    if (whole.size() > 6)
        return 100000;
    const qint64 value = (whole.isEmpty() ? 0 : whole.toLongLong()) * 1000 + fraction.toLongLong();
    return clampPercent(value);
}

qint64 ValueForm::integer(const std::string *element)
{
    if (!element)
        return 0;
    bool ok = false;
    const qint64 v = text(*element).trimmed().toLongLong(&ok, 10);
    return ok ? v : 0;
}

qint64 ValueForm::leadingInteger(const QString &source)
{
    const QString text = source.trimmed();
    int end = 0;
    if (end < text.size() && (text[end] == QLatin1Char('-') || text[end] == QLatin1Char('+')))
        ++end;
    while (end < text.size() && text[end].isDigit() && text[end].unicode() < 128)
        ++end;
    bool ok = false;
    const qint64 v = text.left(end).toLongLong(&ok, 10);
    return ok ? v : 0;
}

QString ValueForm::positionText(quint64 position)
{
    return QStringLiteral("%1").arg(position, 3, 10, QLatin1Char('0'));
}

QString ValueForm::dateTimeText(const QDateTime &dateTime)
{
    return dateTime.toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")) + QLatin1Char('Z');
}

QDateTime ValueForm::dateTime(const QString &source)
{
    QString text = source.trimmed();
    if (text.endsWith(QLatin1Char('Z')))
        text.chop(1);
    // Fractions of a second and a zone are not the digits we keep.
    QDateTime read = QDateTime::fromString(text.left(19), QStringLiteral("yyyy-MM-ddThh:mm:ss"));
    if (!read.isValid())
        return QDateTime();
    return QDateTime(read.date(), read.time(), Qt::UTC);
}

} // namespace manzana
