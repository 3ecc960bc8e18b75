#pragma once

namespace manzana {

// A receipt line as the loyalty service committed it; its values come with
// the service's client.
template <typename Body = void>
struct ChequeItem
{
    int positionNumber = 0;
};

} // namespace manzana
