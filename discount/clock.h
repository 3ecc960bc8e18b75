#pragma once

#include <QDateTime>

#include <functional>

namespace discount {

// "Now" for the discounts (coupon expiry, social goods check); tests set their own.
QDateTime currentDateTime();
// An empty function restores the system clock.
void setClock(std::function<QDateTime()> clock);

} // namespace discount
