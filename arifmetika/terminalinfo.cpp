/*
 * Fills a terminal description from JSON, reading each field through JsonFields under the member's
 * own name.
 */
#include "arifmetika/terminalinfo.h"

#include "arifmetika/jsonfields.h"

namespace arifmetika {

TerminalInfo::TerminalInfo(const QVariant &json)
{
    const JsonFields f(json);
    // Leaves the defaults from the header in place, so an empty answer keeps both ids at -1
    // instead of what a lookup would give.
    if (f.isEmpty())
        return;
    id = f.int32("id");
    organizationId = f.int32("organizationId");
    operatorPhone = f.text("operatorPhone");
    region = f.text("region");
    city = f.text("city");
    address = f.text("address");
    agent = f.text("agent");
    phone = f.text("phone");
    shopCode = f.text("shopCode");
    cashCode = f.text("cashCode");
    printInfo = f.text("printInfo");
    minSum = f.real("minSum");
    maxSum = f.real("maxSum");
    testMode = f.boolean("testMode");
    balanceLow = f.boolean("balanceLow");
    interruptionCause = f.text("interruptionCause");
}

} // namespace arifmetika
