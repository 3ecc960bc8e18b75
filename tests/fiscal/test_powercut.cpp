// The fiscal register tables cut off at every step of their first save and
// two more: a restart finds the last booked receipt or the one being booked.

#include "core/logwriter.h"
#include "fiscal/fiscalregisterstore.h"
#include "support/powercut.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Record n: n receipts of 1.00 booked in cash to section 1.
class RegisterSubject : public powercut::Subject
{
public:
    QString name() const override { return QStringLiteral("FiscalRegisterStore"); }
    bool open(const QString &folder) override
    {
        m_store = std::make_unique<FiscalRegisterStore>(folder + QStringLiteral("/fiscal"));
        return true;
    }
    bool save(int n) override
    {
        m_store->addSale(0, CashCurrency(100));
        m_store->bookReceipt(CashCurrency(100), CashCurrency(), CashCurrency(), CashCurrency(), CashCurrency());
        return m_store->saleCount(0, 0) == n;
    }
    int restore(const QString &folder) override
    {
        FiscalRegisterStore store(folder + QStringLiteral("/fiscal"));
        const int n = store.saleCount(0, 0);
        return store.saleSum(0, 0) == CashCurrency(100 * n) ? n : kDamaged;
    }

private:
    std::unique_ptr<FiscalRegisterStore> m_store;
};

TEST(FiscalRegisterPowerCut, EveryCutLeavesTheLastBookedReceiptOrTheOneBeingBooked)
{
    testsupport::ScratchDir logs;
    LogWriter::setDirectory(logs.path());
    LogWriter::setProgramName(QStringLiteral("vendra"));
    RegisterSubject subject;
    const powercut::Report report = powercut::run(subject);
    LogWriter::setProgramName(QString());
    EXPECT_TRUE(report.faults.isEmpty()) << report.faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_GE(report.steps, 3 * 4);
}

} // namespace
