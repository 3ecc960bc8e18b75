#pragma once

namespace loymax {

// Calls f with each of a document's eleven lists in document order; the
// request and the answer name their lists alike.
template <typename Document, typename F>
void forEachList(Document &document, F f)
{
    f(document.balances);
    f(document.directDiscounts);
    f(document.discounts);
    f(document.payments);
    f(document.availableAmounts);
    f(document.deposits);
    f(document.refunds);
    f(document.confirms);
    f(document.cancels);
    f(document.cardReplaces);
    f(document.discountCalculates);
}

} // namespace loymax
