#pragma once

#include <QCoreApplication>
#include <QString>

namespace manzana {

// The identification status block an answer may carry as an INFO element:
// its text, size and colours, or the defaults when the text is no such element.
struct InfoMessage
{
    Q_DECLARE_TR_FUNCTIONS(manzana::InfoMessage)

public:
    InfoMessage();

    static InfoMessage parse(const QString &text);

    QString source;
    QString text;
    quint8 fontSize = 28;
    QString textColor = QStringLiteral("black");
    QString backgroundColor = QStringLiteral("grey");
    bool parsed = false;
};

} // namespace manzana
