#pragma once

#include <QDate>

#include <functional>

// "Today" as the dialogs see it: the search form's shift base and the fiscal
// report's year come from it. Tests replace the source to fix the date.
class LocalDate
{
public:
    using Source = std::function<QDate()>;

    static QDate today();
    // An empty source restores the system clock.
    static void setSource(Source source);
};
