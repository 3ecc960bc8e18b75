// The cashier's rights on a desk of its own: the refusal names the
// operation, and an open receipt bars an operation only while the desk
// checks for one.

#include "recordingdeskframe.h"

#include "cashcontrol/cashcontrol.h"
#include "core/cashierrecord.h"
#include "core/rightsentry.h"
#include "devices/scanner.h"
#include "engine/login.h"
#include "engine/salestate.h"
#include "receipt/goodscatalogue.h"
#include "receipt/receipt.h"
#include "receipt/receiptitem.h"
#include "receipt/shift.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>

namespace {

constexpr int kXReport = 6;
constexpr int kZReport = 7;

class LoginRightsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        saved = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(dir.path()));
    }
    void TearDown() override { QDir::setCurrent(saved); }

    // The cashier who may do only the operations of the mask.
    void cashierWith(int rights)
    {
        sale.takeCashier(CashierRecord(QStringLiteral("Иванова"), 1, QString()),
                         RightsEntry(QStringLiteral("Кассир"), rights), rights);
    }
    void openReceipt()
    {
        GoodsRecord milk;
        milk.code = QStringLiteral("1001");
        milk.name = QStringLiteral("Молоко");
        milk.price = CashCurrency(8990);
        receipt.appendItem(ReceiptItem(milk, QString(), QString(), CashQuantity(1000), 0, 1,
                                       QDateTime::currentDateTime(), QString()));
    }

    testsupport::ScratchDir dir;
    QString saved;
    GoodsCatalogue goods;
    Receipt receipt{nullptr, 1, &goods};
    SaleState sale{receipt};
    RecordingDeskFrame frame;
    Shift shift;
    AuthCodeTable *users = nullptr;
    Scanner scanner;
    CashControl cashControl;
    Login login{frame, sale, receipt, shift, users, scanner, cashControl};
};

} // namespace

TEST_F(LoginRightsTest, ARefusalNamesTheOperationTheCashierMayNotDo)
{
    struct Case {
        int rights;
        int operation;
        bool allowed;
        QStringList shown;
    };
    const QString generic = QStringLiteral("refusal Внимание|Вы не имеете полномочий для выполнения данной операции");
    const Case cases[] = {
        {1 << kXReport, kXReport, true, {}},
        {1 << kXReport, kZReport, false,
         {QStringLiteral("refusal Внимание|Вы не имеете полномочий для выполнения операции\n Снятие Z отчета")}},
        {0, 0, false, {QStringLiteral("refusal Внимание|Вы не имеете полномочий для выполнения операции\n Внесение")}},
        // A number past the table is refused with the text that names none.
        {0, 40, false, {generic}},
        {-1, 40, false, {generic}},
    };
    for (const Case &k : cases) {
        frame.shown.clear();
        cashierWith(k.rights);
        EXPECT_EQ(login.checkOperationRights(k.operation), k.allowed) << k.rights << " " << k.operation;
        EXPECT_EQ(frame.shown, k.shown) << k.rights << " " << k.operation;
    }
}

TEST_F(LoginRightsTest, AnOpenReceiptBarsTheOperationOnlyWhileTheDeskChecks)
{
    EXPECT_TRUE(login.checkNoOpenDocument(kZReport));
    openReceipt();
    EXPECT_FALSE(login.checkNoOpenDocument(kZReport));
    EXPECT_EQ(frame.shown,
              QStringList({QStringLiteral("refusal Внимание|Открыт Чек продажи. Операция Снятие Z отчета невозможна")}));

    frame.shown.clear();
    login.setReceiptOpenCheck(false);
    EXPECT_TRUE(login.checkNoOpenDocument(kZReport));
    EXPECT_TRUE(frame.shown.isEmpty());
}
