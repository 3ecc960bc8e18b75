/*
 * Runs a simulated Shtrih device, initialises a FiscalPrinter against its port and reads the
 * password back from the driver that init() built.
 */
#include "fiscal/fiscalprinter.h"
#include "fiscal/fp_shtrih.h"
#include "shtrihsim/shtrihsimulator.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

namespace {

// The configured password reaches the driver the front creates, before its
// first command is built.
TEST(DevicePassword, FrontHandsItToTheShtrihDriverItCreates)
{
    struct Case
    {
        bool set;
        quint32 password;
    };
    // Without a call to the setter the driver must hold 30, the default; the second case replaces
    // it with 1234.
    for (const Case c : {Case{false, 30}, Case{true, 1234}}) {
        testsupport::ScratchDir dir;
        ShtrihSimulator sim;
        // The simulator is given the password expected of the driver.
        sim.setPassword(c.password);
        ASSERT_TRUE(sim.start()) << sim.errorString().toStdString();
        FiscalPrinter front;
        if (c.set)
            front.setDevicePassword(c.password);
        ASSERT_TRUE(front.init(QStringLiteral("SHTRIHM"), QStringLiteral("SHTRIH_M_01F"), sim.portName(), 115200, false,
                               dir.path()));
        // The cast gives null for any other driver class, which the assertion catches before the
        // pointer is used.
        auto *driver = qobject_cast<FP_ShtrihExchange *>(front.driver());
        ASSERT_NE(driver, nullptr);
        EXPECT_EQ(driver->devicePassword(), c.password);
    }
}

} // namespace
