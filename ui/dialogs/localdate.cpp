#include "ui/dialogs/localdate.h"

namespace {

LocalDate::Source &source()
{
    static LocalDate::Source s;
    return s;
}

} // namespace

QDate LocalDate::today()
{
    const Source &s = source();
    return s ? s() : QDate::currentDate();
}

void LocalDate::setSource(Source s)
{
    source() = std::move(s);
}
