#pragma once

#include <QRegularExpression>
#include <QString>

class QEvent;

// A magnetic-stripe reader that types the swiped track as key presses: the
// typed text is gathered from the start sentinel to the end sentinel, and
// the card number is the track up to its first field separator. Keys,
// tracks and card numbers are never logged.
class MsrTrackDecoder
{
public:
    explicit MsrTrackDecoder(bool onKeyRelease);

    void setDisabled(bool disabled) { m_disabled = disabled; }
    void setConvertLocale(bool on) { m_convertLocale = on; }
    void setPrefix(const QString &pattern) { m_prefix.setPattern(pattern); }
    void setSuffix(const QString &pattern) { m_suffix.setPattern(pattern); }
    void setSeparator(const QString &pattern) { m_separator.setPattern(pattern); }

    bool isDisabled() const { return m_disabled; }
    bool convertLocale() const { return m_convertLocale; }
    QString prefix() const { return m_prefix.pattern(); }
    QString suffix() const { return m_suffix.pattern(); }
    QString separator() const { return m_separator.pattern(); }

    // True when the event completed a track; anything but a key press (a
    // release when built for releases) is passed over.
    bool feedKey(QEvent *event);
    // The card number of the last track; the input starts afresh.
    QString cardNumber();
    // The track with the Russian keyboard layout turned into the Latin one.
    QString convertLayout() const;

private:
    void restart();

    QString m_input;
    QRegularExpression m_prefix{QStringLiteral("%")};
    QRegularExpression m_suffix{QStringLiteral("\\?")};
    QRegularExpression m_separator{QStringLiteral("=")};
    QString m_track;
    bool m_onKeyRelease;
    bool m_disabled = false;
    bool m_collecting = false;
    bool m_convertLocale = false;
};
