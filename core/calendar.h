#pragma once

#include <QDate>

// Stateless helpers; callable from any thread.
namespace misc {

// Calendar arithmetic.
int fullYear(int year);
int fullYear(int year, int currentYear);
bool isLeapYear(int year);
int daysInMonth(int month, int year);
QDate firstDayOfYear(int year);
QDate lastDayOfYear(int year);

} // namespace misc
