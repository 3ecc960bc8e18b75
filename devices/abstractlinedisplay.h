#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QTextCodec;

// A customer display of a few lines of fixed width. Texts are padded or cut
// to the line width, encoded with the display's codec and written; each
// group of lines is preceded by the clear sequence.
//
// A display whose port or device hung up is closed by its write; the next
// group of lines opens it again with the same device text (which sends the
// init sequence again) before it is shown.
class AbstractLineDisplay
{
public:
    AbstractLineDisplay();
    virtual ~AbstractLineDisplay();

    virtual bool open(const QString &device) = 0;
    virtual bool setModel(const QString &model);
    // Any name (or alias, any case) the codec lookup knows; others give "IBM 866".
    virtual void setCodec(const QString &name);
    // Hexadecimal text: each pair of digits is one byte, anything else is skipped.
    virtual void setInitSequence(const QString &hex);
    virtual void setClearSequence(const QString &hex);
    virtual void setLinesNumber(int n);
    virtual void setCharactersPerLine(int n);
    virtual void setBaudRateValue(int value);
    virtual void setBaudRate(int speed);
    virtual void setMode(const QString &text);
    virtual void setDataBits(int value);
    virtual void setParity(int value);
    virtual void setStopBits(int value);
    virtual void setFlowControl(int value);
    virtual void setTimeout(int ms);
    virtual int linesNumber() const;
    virtual int charactersPerLine() const;
    virtual int baudRateValue() const;
    virtual int dataBits() const;
    virtual int parity() const;
    virtual int stopBits() const;
    virtual int flowControl() const;
    virtual int timeout() const;
    virtual qint64 clear();
    virtual qint64 showLine(const QString &text);
    // Bytes written over all lines; -1 when a write failed or a lost
    // display could not be opened again.
    virtual qint64 showLines(const QStringList &lines);
    virtual QByteArray encode(const QString &text);
    virtual qint64 write(const QByteArray &bytes);

    QByteArray codecName() const { return m_codecName; }
    QByteArray initSequence() const { return m_initSequence; }
    QByteArray clearSequence() const { return m_clearSequence; }

protected:
    // The codec's bytes of a text; bytes that would act as display commands
    // (below 0x20, and 0x7F) become blanks.
    QByteArray encodeShown(const QString &text) const;
    // Opening succeeded for this device text: a lost display reopens with it.
    void setOpened(const QString &device);
    // The port or device hung up: the display has closed it and logs it once.
    void setLost(const QString &source, const QString &reason);
    bool isLost() const { return m_lost; }

private:
    bool reopenIfLost();

    QByteArray m_codecName;
    QTextCodec *m_codec = nullptr;
    QByteArray m_initSequence;
    QByteArray m_clearSequence;
    int m_linesNumber = 2;
    int m_charactersPerLine = 20;

    QString m_device;
    bool m_lost = false;
    bool m_reopenFailed = false;
    bool m_reopening = false;
    bool m_inGroup = false;
};
