// The cashier's rights on a desk of its own: the refusal names the
// operation, and an open receipt bars an operation only while the desk
// checks for one; the end of correction mode gives the receipt back to
// its cashier only where the settings ask for it.

#include "recordingdeskframe.h"

#include "cashcontrol/cashcontrol.h"
#include "core/authcodetable.h"
#include "core/cashierrecord.h"
#include "core/configfile.h"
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
#include <QFile>

namespace {

// Operation numbers double as bit positions in the rights mask, so 1 << 6, which is 64, allows
// operation 6 and leaves 7 barred.
constexpr int kXReport = 6;
constexpr int kZReport = 7;

// Members are built in the order written, and login is handed the ones above it, so it has to stay
// below them. The last test repoints users long after login was built and expects login to follow
// the change.
class LoginRightsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The working directory belongs to the whole process. It is remembered before the switch
        // so that TearDown, which runs even after a failed assertion here, has a valid path to go
        // back to.
        saved = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(dir.path()));
        // Of the three callbacks just the middle one is set; it counts how often login asks for
        // the quantity to start afresh.
        login.setListener({nullptr, [this] { ++quantityResets; }, nullptr});
    }
    void TearDown() override { QDir::setCurrent(saved); }

    // The cashier who may do only the operations of the mask.
    void cashierWith(int rights)
    {
        // The mask goes in twice, inside the rights entry and beside it, so the two agree in these
        // tests.
        sale.takeCashier(CashierRecord(QStringLiteral("Иванова"), 1, QString()),
                         RightsEntry(QStringLiteral("Кассир"), rights), rights);
    }
    void openReceipt()
    {
        // One appended line is enough for the desk to count the receipt as open: 1.000 of milk at
        // 89.90, written in thousandths and kopecks.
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
    int quantityResets = 0;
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
    // The last two rows differ in the mask alone. With -1 all bits are set, yet operation 40 is
    // still refused, so the number's range decides before the bits do.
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
        // The frame collects what it shows across cases, so a leftover refusal would spoil the
        // next comparison.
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
    // The whole list is compared, which also proves that the first call, made on an empty receipt,
    // showed nothing.
    EXPECT_EQ(frame.shown,
              QStringList({QStringLiteral("refusal Внимание|Открыт Чек продажи. Операция Снятие Z отчета невозможна")}));

    frame.shown.clear();
    login.setReceiptOpenCheck(false);
    EXPECT_TRUE(login.checkNoOpenDocument(kZReport));
    EXPECT_TRUE(frame.shown.isEmpty());
}

TEST_F(LoginRightsTest, EndingCorrectionModeGivesTheReceiptBackToItsCashierOnlyWhereTheSettingsAskForIt)
{
    constexpr int kCorrection = 3;
    struct Case
    {
        const char *settings;
        bool withUsers;
        bool correctionWasOn;
        const char *cashierAfter;
    };
    // The first row meets the conditions for the handover; each row below takes away exactly one
    // of them, and Иванова stays.
    const Case cases[] = {
        {"CashierAutoLogin=1\n", true, true, "Петрова"},
        {"CashierAutoLogin=1\n", true, false, "Иванова"},
        {"CashierAutoLogin=0\n", true, true, "Иванова"},
        {"CashierAutoLogin=1\nShiftCashierLogic=0\n", true, true, "Иванова"},
        {"CashierAutoLogin=1\n", false, true, "Иванова"},
    };
    for (const Case &c : cases) {
        QFile ini(QStringLiteral("config.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(QByteArray("[CASH]\n") + c.settings);
        ini.close();
        ConfigFile config(QStringLiteral("Windows-1251"));
        config.init(QStringLiteral("config.ini"));
        login.readSettings(config);
        // The sale state gets this setting by hand, with true as the default, so rows that leave
        // the key out run with the logic on.
        sale.setShiftCashierLogic(config.getBool(QStringLiteral("CASH"), QStringLiteral("ShiftCashierLogic"), true));

        // The table lives for one pass of the loop, which is why users is set back to null at the
        // end of the pass.
        AuthCodeTable table;
        table.addRights(2, QStringLiteral("Старший кассир"), 1 << kCorrection);
        table.addUser(QStringLiteral("Петрова"), QStringLiteral("222222"), QString(), 2, QString());
        users = c.withUsers ? &table : nullptr;
        // The receipt belongs to Петрова while the desk is held by Иванова, so the name found
        // afterwards tells whether a handover took place.
        receipt.setCashier(CashierRecord(QStringLiteral("Петрова"), 2, QString()), QString());
        cashierWith(1 << kCorrection);
        sale.setCorrectionMode(c.correctionWasOn);
        quantityResets = 0;

        login.endCorrectionMode();
        EXPECT_EQ(sale.cashier().cashier().name, QString::fromUtf8(c.cashierAfter)) << c.settings << c.withUsers;
        EXPECT_FALSE(sale.correctionMode());
        EXPECT_EQ(quantityResets, 1) << "the next line starts from 1.000 whoever sells it";
        users = nullptr;
    }
}
