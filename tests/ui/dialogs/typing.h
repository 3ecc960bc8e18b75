#pragma once

#include <QString>
#include <QTest>
#include <QWidget>

// Types text key by key as a keyboard would, Cyrillic included (QTest's own
// keyClicks takes Latin-1 only): each letter is a press and release of the
// key of its upper-case form with the letter as text.
inline void typeText(QWidget *widget, const QString &text)
{
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(ch.toUpper().unicode()), QString(ch), Qt::NoModifier);
}
