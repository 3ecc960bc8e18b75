/*
 * Adds a command, a new card number and a confirmation to the shared request header. The card
 * acted on is set through the inherited setCard(), and the texts are passed on without checking
 * their values or whether they fit together.
 */
#pragma once

#include "manzana/baserequest.h"

namespace manzana {

// The CardManagementRequest element: a command on the header's card.
template <typename T = mz__CardManagementRequestBase>
class CardManagementRequest : public BaseRequest<T>
{
public:
    using BaseRequest<T>::BaseRequest;
    CardManagementRequest() = default;

    QString command() const { return ValueForm::text(this->m_body.Command); }
    void setCommand(const QString &v) { ValueForm::setText(this->m_body.Command, v); }
    QString newCardNumber() const { return ValueForm::text(this->m_body.NewCardNumber); }
    void setNewCardNumber(const QString &v) { ValueForm::setText(this->m_body.NewCardNumber, v); }
    QString confirm() const { return ValueForm::text(this->m_body.Confirm); }
    void setConfirm(const QString &v) { ValueForm::setText(this->m_body.Confirm, v); }
};

} // namespace manzana
