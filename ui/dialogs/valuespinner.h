#pragma once

#include <QString>
#include <QStringList>

// A field value stepped along a ring: the plain values in order, then the
// named values (texts that stand for no restriction, such as "ВСЕ"), then the
// first plain value again. Derived spinners say what their plain values are.
class ValueSpinner
{
public:
    virtual ~ValueSpinner() = default;

    QStringList namedValues() const { return m_namedValues; }
    int namedIndex() const { return m_namedIndex; }
    bool inNamed() const { return m_inNamed; }
    QString text() const { return m_text; }

    // Named index 0; the field shows a named value from now on when there is one.
    void setNamedValues(const QStringList &values);
    // The in-named flag from whether named values exist.
    void updateInNamed();
    // The shown text from the position.
    void refresh();

    // Forward and backward along the ring; refreshes the text.
    void stepForward();
    void stepBackward();

protected:
    // Plain positions are 0 .. plainCount() - 1; plainCount() is the
    // position past the end, where a field stands while it shows a named value.
    virtual int plainCount() const = 0;
    virtual int plainPosition() const = 0;
    virtual void setPlainPosition(int position) = 0;
    virtual QString plainText(int position) const = 0;

private:
    void showNamed(int index);
    void showPlain(int position);

    int m_namedIndex = 0;
    QStringList m_namedValues;
    bool m_inNamed = false;
    QString m_text;
};
