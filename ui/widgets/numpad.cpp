/*
 * Builds the digit, separator and double-zero keys of a touch keypad and edits one string from
 * their clicks. A click is first announced as a key, then goes through press() to apply(), which
 * either appends under the validator or, in money mode, hands over to applyMoney(). Accepted input
 * is announced with the whole text. Money editing counts from the end of the string, so it relies
 * on a separator and two digits standing there.
 */
#include "ui/widgets/numpad.h"

#include <QGridLayout>
#include <QPushButton>
#include <QRegExpValidator>
#include <QSignalMapper>

namespace {

constexpr int kKeyHeight = 45;
// Also the number of fraction places: writing the second one brings m_fractionPos to 2, which is
// integer entry again.
constexpr int kIntegerEntry = 2;
const QString kMoneyZero = QStringLiteral("0.00");

QPushButton *makeKey(const QString &text, QWidget *parent)
{
    auto *key = new QPushButton(text, parent);
    key->setMinimumHeight(kKeyHeight);
    return key;
}

} // namespace

NumPad::NumPad(bool bottomRow, QWidget *parent)
    : QWidget(parent),
      m_mapper(new QSignalMapper(this)),
      m_grid(new QGridLayout),
      m_validator(new QRegExpValidator(QRegExp(QStringLiteral("\\d{0,13}[\\,\\.]?\\d{0,3}"), Qt::CaseSensitive), this))
{
    m_grid->setSpacing(0);
    for (int digit = 0; digit <= 9; ++digit) {
        QPushButton *key = makeKey(QString::number(digit), this);
        key->setAutoFillBackground(true);
        connect(key, &QPushButton::clicked, m_mapper, qOverload<>(&QSignalMapper::map));
        m_mapper->setMapping(key, digit);
        digitButtons.append(key);
    }
    connect(m_mapper, &QSignalMapper::mappedInt, this, &NumPad::slotNumClicked);
    dividerButton = makeKey(QStringLiteral("."), this);
    doubleZeroButton = makeKey(QStringLiteral("00"), this);
    connect(dividerButton, &QPushButton::clicked, this, &NumPad::slotDividerClicked);
    connect(doubleZeroButton, &QPushButton::clicked, this, &NumPad::slotDoubleZeroClicked);

    // 7 8 9 / 4 5 6 / 1 2 3, then ". 0 00" as a fourth row or column.
    for (int digit = 1; digit <= 9; ++digit)
        m_grid->addWidget(digitButtons.at(digit), 2 - (digit - 1) / 3, (digit - 1) % 3);
    const QList<QPushButton *> extra{dividerButton, digitButtons.at(0), doubleZeroButton};
    for (int i = 0; i < extra.size(); ++i) {
        if (bottomRow)
            m_grid->addWidget(extra.at(i), 3, i);
        else
            m_grid->addWidget(extra.at(i), i, 3);
    }
}

void NumPad::setText(const QString &text)
{
    m_text = text;
    m_fractionPos = kIntegerEntry;
    emit signalCurrentNumber(m_text);
}

void NumPad::setMoneyMode(bool on)
{
    m_moneyMode = on;
    m_fractionPos = kIntegerEntry;
    if (on) {
        m_text = kMoneyZero;
        emit signalCurrentNumber(m_text);
    }
}

void NumPad::clear()
{
    m_text = m_moneyMode ? kMoneyZero : QString();
    m_fractionPos = kIntegerEntry;
    emit signalCurrentNumber(m_text);
}

void NumPad::setKeysEnabled(bool on)
{
    dividerButton->setEnabled(on);
    doubleZeroButton->setEnabled(on);
    for (QPushButton *key : qAsConst(digitButtons))
        key->setEnabled(on);
}

void NumPad::removeLastDigit()
{
    // In money mode only the integer part shrinks: "12.34" becomes "1.34", then "0.34", and stays
    // there.
    if (m_moneyMode) {
        const int point = m_text.length() - 3;
        if (point >= 2)
            m_text.remove(point - 1, 1);
        else
            m_text = QLatin1Char('0') + m_text.mid(point);
    } else {
        m_text.chop(1);
    }
    emit signalCurrentNumber(m_text);
}

void NumPad::slotNumClicked(int digit)
{
    emit signalCurrentKey(Qt::Key_0 + digit, QString::number(digit));
    press(QString::number(digit));
}

void NumPad::slotDividerClicked()
{
    emit signalCurrentKey(Qt::Key_Comma, QStringLiteral("."));
    press(QStringLiteral("."));
}

void NumPad::slotDoubleZeroClicked()
{
    // Two key signals, as if 0 were pressed twice, but a single press(), so the new text is
    // announced at most once.
    emit signalCurrentKey(Qt::Key_0, QStringLiteral("0"));
    emit signalCurrentKey(Qt::Key_0, QStringLiteral("0"));
    press(QStringLiteral("00"));
}

void NumPad::press(const QString &keys)
{
    // A separator in money mode counts as accepted, so the unchanged text is announced again.
    if (apply(keys))
        emit signalCurrentNumber(m_text);
}

bool NumPad::apply(const QString &keys)
{
    if (m_moneyMode)
        return applyMoney(keys);
    QString candidate = m_text + keys;
    int pos = 0;
    // Intermediate passes too, since a number is unfinished while it is typed. With the
    // constructor's validator "1.234" refuses a further "5"; with a null validator every key is
    // appended.
    if (m_validator && m_validator->validate(candidate, pos) == QValidator::Invalid)
        return false;
    m_text = candidate;
    return true;
}

bool NumPad::applyMoney(const QString &keys)
{
    if (keys.isEmpty())
        return false;
    if (keys.startsWith(QLatin1Char('.'))) {
        m_fractionPos = 0;
        return true;
    }
    const int point = m_text.length() - 3;
    if (m_fractionPos < kIntegerEntry) {
        // Only as many digits as fraction places are left: "00" on the last
        // place writes one zero, so the amount keeps two fraction digits.
        const QString digits = keys.left(kIntegerEntry - m_fractionPos);
        // After a separator in "12.00" the key 5 goes to index 3 and gives "12.50"; "00" then
        // writes a single zero at index 4.
        const int at = point + 1 + m_fractionPos;
        m_text = m_text.left(at) + digits + m_text.mid(at + digits.length());
        m_fractionPos += digits.length();
        return true;
    }
    // An integer part of 0 takes no more zeros: "0.50" refuses both "0" and "00".
    if (keys.startsWith(QLatin1Char('0')) && m_text.startsWith(QLatin1Char('0')))
        return false;
    m_text = m_text.left(point) + keys + m_text.mid(point);
    // "0.00" and 5 first give "05.00"; the integer part is now two digits long, so its leading
    // zero goes and "5.00" remains.
    if (m_text.length() - 3 >= 2 && m_text.startsWith(QLatin1Char('0')))
        m_text.remove(0, 1);
    return true;
}
