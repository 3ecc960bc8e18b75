/*
 * Turns the text of an INFO element into a status block, starting from the defaults and
 * overwriting what the attributes supply.
 */
#include "manzana/infomessage.h"

#include <QXmlStreamReader>

namespace manzana {

namespace {

QString colourName(const QString &letter)
{
    const QString l = letter.toLower();
    if (l == QLatin1String("b"))
        return QStringLiteral("blue");
    if (l == QLatin1String("g"))
        return QStringLiteral("green");
    if (l == QLatin1String("r"))
        return QStringLiteral("red");
    if (l == QLatin1String("w"))
        return QStringLiteral("white");
    // An empty or unlisted letter ends here too.
    return QStringLiteral("grey");
}

} // namespace

InfoMessage::InfoMessage()
    : text(tr("ПРОВЕРЕНО"))
{
}

InfoMessage InfoMessage::parse(const QString &source)
{
    InfoMessage m;
    m.source = source;
    QXmlStreamReader reader(source);
    while (!reader.atEnd() && !reader.isStartElement())
        reader.readNext();
    // Without an INFO root the defaults go back with the source kept and parsed still false.
    if (!reader.isStartElement() || reader.name() != QLatin1String("INFO"))
        return m;
    for (const QXmlStreamAttribute &a : reader.attributes()) {
        if (a.name() == QLatin1String("ts")) {
            bool ok = false;
            const qulonglong v = a.value().toString().toULongLong(&ok, 10);
            // The low byte alone counts: 284 gives 28 and is taken, while 266 gives 10 and leaves
            // the default.
            const quint8 size = quint8(v % 256);
            if (ok && size >= 11 && size <= 71)
                m.fontSize = size;
        } else if (a.name() == QLatin1String("tc")) {
            m.textColor = colourName(a.value().toString());
        } else if (a.name() == QLatin1String("bg")) {
            m.backgroundColor = colourName(a.value().toString());
        }
    }
    // Has to follow the attribute loop, as readElementText() moves the reader on to the end tag.
    m.text = reader.readElementText();
    m.parsed = true;
    return m;
}

} // namespace manzana
