/*
 * Fills a payment state from the service's JSON and streams it as a fixed sequence of fields.
 */
#include "arifmetika/paymentstate.h"

#include "arifmetika/jsonfields.h"

namespace arifmetika {

PaymentState::PaymentState(const QVariant &json)
{
    const JsonFields f(json);
    // Empty input keeps the member defaults, such as paymentId -1 and committed false.
    if (f.isEmpty())
        return;
    paymentId = f.int64("paymentId");
    idx = f.int32("idx");
    templateId = f.int64("templateId");
    stateDate = f.dateTime("stateDate");
    state = f.int32("state");
    text = f.text("text");
    result = f.text("result");
    resultText = f.text("resultText");
    committed = f.boolean("committed");
    feeAmount = f.real("feeAmount");
    retryAfter = f.text("retryAfter");
}

// No field names or version are written: a change in the order or type of the fields must be
// matched in operator>> and makes earlier data unreadable.
QDataStream &operator<<(QDataStream &out, const PaymentState &s)
{
    return out << s.paymentId << s.idx << s.templateId << s.stateDate << s.state << s.text << s.result
               << s.resultText << s.committed << s.feeAmount << s.retryAfter;
}

QDataStream &operator>>(QDataStream &in, PaymentState &s)
{
    return in >> s.paymentId >> s.idx >> s.templateId >> s.stateDate >> s.state >> s.text >> s.result
              >> s.resultText >> s.committed >> s.feeAmount >> s.retryAfter;
}

} // namespace arifmetika
