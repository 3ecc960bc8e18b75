#include "devices/msrtrackdecoder.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace {

constexpr int kMinTrack = 6;
constexpr int kMaxTrack = 80;

// The character at a position of the Russian layout is typed by the key
// that gives the one at the same position of the Latin layout.
QString russianLayout()
{
    return QCoreApplication::translate(
        "MsrTrackDecoder", "ёйцукенгшщзхъфывапролджэячсмитьбю.Ё!\"№;:?ЙЦУКЕНГШЩЗХЪФЫВАПРОЛДЖЭ/ЯЧСМИТЬБЮ,");
}

QString latinLayout()
{
    return QCoreApplication::translate(
        "MsrTrackDecoder", "`qwertyuiop[]asdfghjkl;'zxcvbnm,./~!@#$^&QWERTYUIOP{}ASDFGHJKL:\"|ZXCVBNM<>?");
}

QString russianLetters()
{
    return QCoreApplication::translate(
        "MsrTrackDecoder", "[ёйцукенгшщзхъфывапролджэячсмитьбюЁЙЦУКЕНГШЩЗХЪФЫВАПРОЛДЖЭЯЧСМИТЬБЮ]");
}

} // namespace

MsrTrackDecoder::MsrTrackDecoder(bool onKeyRelease)
    : m_onKeyRelease(onKeyRelease)
{
}

void MsrTrackDecoder::restart()
{
    m_input.clear();
    m_collecting = false;
}

bool MsrTrackDecoder::feedKey(QEvent *event)
{
    if (m_disabled || !event)
        return false;
    const QEvent::Type wanted = m_onKeyRelease ? QEvent::KeyRelease : QEvent::KeyPress;
    if (event->type() != wanted)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        restart();
        return false;
    }
    m_input.append(key->text());
    if (!m_collecting) {
        m_collecting = m_prefix.match(m_input).hasMatch();
        if (!m_collecting)
            return false;
    }
    const QRegularExpressionMatch start = m_prefix.match(m_input);
    if (!start.hasMatch()) {
        m_collecting = false;
        return false;
    }
    m_input = m_input.mid(start.capturedStart());
    if (!m_suffix.match(m_input).hasMatch())
        return false;
    m_track.clear();
    const QRegularExpression whole(QStringLiteral("^%1(.+)%2$").arg(m_prefix.pattern(), m_suffix.pattern()));
    const QRegularExpressionMatch found = whole.match(m_input);
    const QString candidate = found.hasMatch() ? found.captured(1) : QString();
    if (candidate.size() >= kMinTrack && candidate.size() <= kMaxTrack) {
        m_track = candidate;
        return true;
    }
    restart();
    return false;
}

QString MsrTrackDecoder::cardNumber()
{
    restart();
    const QString track = m_convertLocale ? convertLayout() : m_track;
    const QRegularExpressionMatch separator = m_separator.match(track);
    return separator.hasMatch() ? track.left(separator.capturedStart()) : track;
}

QString MsrTrackDecoder::convertLayout() const
{
    if (!QRegularExpression(russianLetters()).match(m_track).hasMatch())
        return m_track;
    const QString from = russianLayout();
    const QString to = latinLayout();
    QString out = m_track;
    for (QChar &c : out) {
        const int at = from.indexOf(c);
        if (at >= 0 && at < to.size())
            c = to.at(at);
    }
    return out;
}
