#pragma once

#include <QString>

namespace manzana {

// One row of the coupons table: a number the cashier typed or the service
// named, and whether the service lets it apply.
struct CouponItem
{
    QString number;
    bool applicable = true;
};

} // namespace manzana
