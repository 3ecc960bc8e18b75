/*
 * Stores the time stamp and document kind as text in BSON. Both readers always return true, since
 * an absent key reads as "" and becomes a null time or DK_NONE.
 */
#include "reportsystem/fields/reportsystemelements.h"

namespace ReportSystem {

void TimeStamp::appendToBson(bson_t *builder) const
{
    if (isWritten())
        bsonAppendText(builder, name(), toString());
}

bool TimeStamp::readFromBson(const bson_t *object)
{
    fromString(bsonText(object, name()));
    return true;
}

void DocumentType::appendToBson(bson_t *builder) const
{
    if (isWritten())
        bsonAppendText(builder, name(), toString());
}

bool DocumentType::readFromBson(const bson_t *object)
{
    fromString(bsonText(object, name()));
    return true;
}

} // namespace ReportSystem
