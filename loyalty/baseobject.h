#pragma once

#include <QMap>
#include <QString>

class lx__ArrayOfAdditionalInfoDto;

namespace loyalty {

// The common part of every loyalty-proxy request and response record: the
// service's additional infos, ordered by key.
class BaseObject
{
public:
    BaseObject() = default;
    BaseObject(const BaseObject &) = default;
    BaseObject &operator=(const BaseObject &) = default;
    virtual ~BaseObject();

    // A trace of the record in the debug log; card and gift-card numbers are
    // masked and a holder's name is left out.
    virtual void dump() const;
    void printAdditionalInfo() const;

    // Stores Key -> Value of every item that has both, over what is there.
    // Answers the number of items, or -1 (nothing changed) without an array.
    int setAdditionalInfos(const lx__ArrayOfAdditionalInfoDto *array);

    QMap<QString, QString> additionalInfo;

    // The form of a card or gift-card number in traces: from 13 characters
    // the first six and the last four, else only the last four, "*" for
    // the rest; four characters or fewer are all "*".
    static QString maskedNumber(const QString &number);

protected:
    // One trace line.
    static void print(const QString &line);
};

} // namespace loyalty
