/*
 * Passes line amounts to the view in the hash's unspecified order, leaving out zero amounts if the
 * caller asks.
 */
#include "discount/lineamounts.h"

namespace discount {

void handOverLineAmounts(LineView &view, int key, int id, const LineAmounts &amounts, bool skipEmpty)
{
    for (auto it = amounts.constBegin(); it != amounts.constEnd(); ++it) {
        if (skipEmpty && it->first.value() == 0)
            continue;
        view.addLineAmount(key, it.key(), it->first, it->second, id);
    }
}

} // namespace discount
