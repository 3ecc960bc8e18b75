#include "receipt/coderules.h"
#include "receipt/paymenttypes.h"

#include <gtest/gtest.h>

// Every test of a folder program run whole finds the process-wide tables
// (payment types, barcode rules) as a process of its own would, as ctest
// runs it: many tests fill them, a desk's settings pass does too, and a test
// that counts on the built-in tables or on its own settings ran after them
// with the entries of others. Linked into every test program
// (vendra_test_program).
namespace {

class FreshProcessTables : public ::testing::EmptyTestEventListener
{
    void OnTestEnd(const ::testing::TestInfo &) override
    {
        resetPaymentTypes();
        resetBarcodeRules();
    }
};

const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshProcessTables);
    return true;
}();

} // namespace
