/*
 * Checks the age question's texts and signals on a page shown alone, without the cash desk window.
 * One test fixes today's date, sets a request and reads back the latest allowed birth date. The
 * other follows a refused check through a repeated request, a confirmation and a reset.
 */
#include "ui/dialogs/agerestrictionwidget.h"

#include "core/hotkeys.h"
#include "ui/dialogs/localdate.h"
#include "shownpage.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString kInstruction =
    QStringLiteral("Для подтверждения возраста через МАХ считайте QR код с телефона покупателя.");

// The hot keys get their defaults before the page is shown, and the page must be active for Return
// and Escape to reach its shortcuts.
class AgePage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        hotkeyDefaults();
        ASSERT_TRUE(showActive(page, QSize(800, 600)));
    }

    void TearDown() override { LocalDate::setSource(nullptr); }

    // Fixes the date first and sets the request afterwards, so the text that is read back belongs
    // to the given day.
    QString shownFor(const QDate &today)
    {
        LocalDate::setSource([today] { return today; });
        page.setRequest(QStringLiteral("Вино красное сухое 0,75 л"));
        return page.mainText();
    }

    AgeRestrictionWidget page;
};

TEST_F(AgePage, TheLatestBirthDateIsEighteenYearsBeforeToday)
{
    struct Case
    {
        QDate today;
        const char *latest;
    };
    // For 29-02-2024 the year becomes 2006, which has no such day, so the date falls back to
    // 28-02-2006. 01-03-2026 stays the first of March, although 2008 is a leap year.
    const Case cases[] = {
        {QDate(2026, 12, 28), "28-12-2008"},
        // Eighteen years before a 29 February is never a leap year.
        {QDate(2024, 2, 29), "28-02-2006"},
        {QDate(2028, 2, 29), "28-02-2010"},
        {QDate(2026, 3, 1), "01-03-2008"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(shownFor(c.today), QStringLiteral("Вино красное сухое 0,75 л\nУбедитесь что покупателю есть 18 лет\n"
                                                     "Дата рождения до %1")
                                         .arg(QString::fromLatin1(c.latest)))
            << c.today.toString(Qt::ISODate).toStdString();
    }
}

TEST_F(AgePage, ARefusedCheckShowsUntilTheScreenIsLeftAndYesConfirmsWhateverItShows)
{
    page.setRequest(QStringLiteral("Пиво"));
    EXPECT_EQ(page.qrText(), kInstruction);
    QSignalSpy requests(&page, &AgeRestrictionWidget::MAXAgeVerifyRequest);
    QSignalSpy approvals(&page, &AgeRestrictionWidget::ageApproved);

    page.requestVerification(QStringLiteral("session-1"));
    page.setQrText(QStringLiteral("Возраст не подтверждён.\nСчитайте QR код ещё раз или проверьте документы."));
    EXPECT_EQ(page.qrText(),
              QStringLiteral("Возраст не подтверждён.\nСчитайте QR код ещё раз или проверьте документы."));
    // A refusal on the screen does not block another check: the second request is signalled with
    // its own session.
    page.requestVerification(QStringLiteral("session-2"));
    ASSERT_EQ(requests.count(), 2);
    EXPECT_EQ(requests.at(1).at(0).toString(), QStringLiteral("session-2"));

    QTest::keyClick(&page, Qt::Key_Return);
    EXPECT_EQ(approvals.count(), 1) << "YES confirms with the refusal on the screen";
    page.resetQrText();
    EXPECT_EQ(page.qrText(), kInstruction);
    // Escape must add no approval, so the count stays at the one given by Return.
    QTest::keyClick(&page, Qt::Key_Escape);
    EXPECT_EQ(approvals.count(), 1) << "cancel is the window's";
}

} // namespace
