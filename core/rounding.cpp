#include "core/rounding.h"

#include <cmath>
#include <limits>

namespace misc {

int roundToInt(double x)
{
    // Outside int (or NaN) the conversion below would be undefined.
    if (std::isnan(x))
        return 0;
    if (x >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (x <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (x > -0.5 && x < 0.5)
        return 0;
    if (x > 0) {
        const double c = std::ceil(x);
        return int(c - x > 0.5 ? c - 1 : c);
    }
    const double f = std::floor(x);
    return int(x - f > 0.5 ? f + 1 : f);
}

} // namespace misc
