/*
 * Adds the card's status text to the shared answer header; it is returned as text, with no mapping
 * to known states.
 */
#pragma once

#include "manzana/baseresponse.h"

namespace manzana {

// The CardManagementResponse element.
template <typename T = mz__CardManagementResponseBase>
class CardManagementResponse : public BaseResponse<T>
{
public:
    using BaseResponse<T>::BaseResponse;
    CardManagementResponse() = default;

    QString cardStatus() const { return ValueForm::text(this->m_body.CardStatus); }
};

} // namespace manzana
