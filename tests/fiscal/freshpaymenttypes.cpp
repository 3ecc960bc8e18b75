#include "receipt/paymenttypes.h"

#include <gtest/gtest.h>

// Every test of a folder program run whole finds the payment-type table as
// a process of its own would (ctest starts one per test): many add their
// types to the process-wide table, and a test that counts on an empty one
// ran after them with the types of others.
namespace {

class FreshPaymentTypes : public ::testing::EmptyTestEventListener
{
    void OnTestEnd(const ::testing::TestInfo &) override { resetPaymentTypes(); }
};

const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshPaymentTypes);
    return true;
}();

} // namespace
