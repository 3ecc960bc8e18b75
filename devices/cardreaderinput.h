#pragma once

#include <QString>

// Settings of the magnetic-stripe reader input, which finds card tracks in
// keyboard input between a prefix and a suffix.
class CardReaderInput
{
public:
    void setDisabled(bool disabled) { m_disabled = disabled; }
    void setConvertLocale(bool on) { m_convertLocale = on; }
    void setPrefix(const QString &pattern) { m_prefix = pattern; }
    void setSuffix(const QString &pattern) { m_suffix = pattern; }
    void setSeparator(const QString &pattern) { m_separator = pattern; }

    bool isDisabled() const { return m_disabled; }
    bool convertLocale() const { return m_convertLocale; }
    QString prefix() const { return m_prefix; }
    QString suffix() const { return m_suffix; }
    QString separator() const { return m_separator; }

private:
    bool m_disabled = false;
    bool m_convertLocale = true;
    QString m_prefix = QStringLiteral("%");
    QString m_suffix = QStringLiteral("\\?");
    QString m_separator = QStringLiteral("=");
};
