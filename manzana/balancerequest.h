/*
 * Gives the shared request header separate log output for two body types, balance and cheque,
 * through print() specialisations that are declared here before any use.
 */
#pragma once

#include "manzana/baserequest.h"

namespace manzana {

// The BalanceRequest element: the header only.
template <typename T = mz__BalanceRequestBase>
class BalanceRequest : public BaseRequest<T>
{
public:
    using BaseRequest<T>::BaseRequest;
    BalanceRequest() = default;

    void print() const override;
};

template <>
void BalanceRequest<mz__BalanceRequestBase>::print() const;
template <>
void BalanceRequest<mz__ChequeRequestBase>::print() const;

} // namespace manzana
