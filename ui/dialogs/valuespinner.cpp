/*
 * Steps a field along one ring of plain positions followed by named texts. Both step methods only
 * choose the next place and hand it to showNamed() or showPlain(), which set the flag and the
 * position together and then rebuild the text. setNamedValues() and updateInNamed() leave the text
 * as it was, so refresh() has to follow them.
 */
#include "ui/dialogs/valuespinner.h"

void ValueSpinner::setNamedValues(const QStringList &values)
{
    m_namedValues = values;
    m_namedIndex = 0;
}

void ValueSpinner::updateInNamed()
{
    m_inNamed = !m_namedValues.isEmpty();
    if (m_inNamed)
        setPlainPosition(plainCount());
}

void ValueSpinner::refresh()
{
    if (m_inNamed)
        m_text = m_namedValues.value(m_namedIndex);
    else
        m_text = plainText(plainPosition());
}

void ValueSpinner::showNamed(int index)
{
    m_inNamed = true;
    m_namedIndex = index;
    setPlainPosition(plainCount());
    refresh();
}

void ValueSpinner::showPlain(int position)
{
    m_inNamed = false;
    setPlainPosition(position);
    refresh();
}

void ValueSpinner::stepForward()
{
    const int plain = plainCount();
    const int named = m_namedValues.size();
    if (plain <= 0 && named == 0)
        return;
    if (m_inNamed) {
        if (m_namedIndex + 1 < named)
            showNamed(m_namedIndex + 1);
        else if (plain > 0)
            showPlain(0);
        else
            showNamed(0);
        return;
    }
    // With 3 plain and 2 named values, position 2 gives next = 3, which is no longer plain, so the
    // named index 0 follows.
    const int next = plainPosition() + 1;
    if (next >= 0 && next < plain)
        showPlain(next);
    else if (named > 0)
        showNamed(0);
    else
        showPlain(0);
}

void ValueSpinner::stepBackward()
{
    const int plain = plainCount();
    const int named = m_namedValues.size();
    if (plain <= 0 && named == 0)
        return;
    if (m_inNamed) {
        if (m_namedIndex > 0)
            showNamed(m_namedIndex - 1);
        else if (plain > 0)
            showPlain(plain - 1);
        else
            showNamed(named - 1);
        return;
    }
    // A position far past the end lands on the last plain value: with 5 plain values, 9 gives 8
    // and then 4.
    const int previous = plainPosition() - 1;
    if (previous >= 0 && previous < plain)
        showPlain(previous);
    else if (previous >= plain && plain > 0)
        showPlain(plain - 1);
    else if (named > 0)
        showNamed(named - 1);
    else
        showPlain(plain - 1);
}
