/*
 * Declares the screen that stands between the dialogue's module and its pages. The module picks a
 * page by kind, sets texts and models through this class and listens to its signals, so it need
 * not connect to the pages themselves. The forward declarations keep the page headers out of code
 * that includes this one.
 */
#pragma once

#include "manzana/infomessage.h"

#include "core/cashcurrency.h"
#include "ui/widgets/modulescreen.h"

class FlatTextLabel;
class ManzanaIdentWidget;

namespace arifmetika {
class PPMessageWidget;
}

namespace manzana {

class AmountWidget;
class CardChangeWidget;
class CouponsModel;
class CouponsWidget;
class DataSource;

// The Manzana dialogue's screen in the main window: six pages of which the
// dialogue shows one; the pages' signals reach the module under this
// screen's names, and every key press goes to the page shown.
class MainWidget : public ModuleScreen
{
    Q_OBJECT

public:
    // These are kinds for showPage() and currentPage(), not positions in the stack.
    enum Page { AmountPage = 0, ProgressPage = 1, MessagePage = 2, IdentificationPage = 3, CouponsPage = 4,
                CardChangePage = 5 };

    explicit MainWidget(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags(), bool touch = false);

    // Kinds outside 0..5 show the message page.
    void showPage(int kind);
    int currentPage() const;

    // A null source is ignored, leaving the amount page as it was.
    void setDataSource(DataSource *source);
    void setCouponsModel(CouponsModel *model);
    void setProgressMessage(const QString &text);
    void setMessage(const QString &text);
    void setIdentification(const QString &header, const InfoMessage &info);
    void showCouponsCheck();
    void showCouponsEntry();
    void resetAmountEntry();
    void focusAmountPage();

    void enterScreen() override;

    QString message() const;
    QString progressMessage() const;
    AmountWidget *amountPage() const { return m_amount; }
    arifmetika::PPMessageWidget *progressPage() const { return m_progress; }
    arifmetika::PPMessageWidget *messagePage() const { return m_message; }
    ManzanaIdentWidget *identificationPage() const { return m_ident; }
    CouponsWidget *couponsPage() const { return m_coupons; }
    CardChangeWidget *cardChangePage() const { return m_cardChange; }

signals:
    // Refusal on the message page or the identification page; the amount page reports its own
    // through signalCancel.
    void signalReject();
    // Meant to be emitted from outside the pages: it goes into the amount page instead of coming
    // from one.
    void signalCommit();
    void signalCancel();
    void signalSetBonusAmount(const CashCurrency &value);
    void signalAffirm();
    void signalUserVerified();
    void signalSaveState();
    void cardChangeSignal(const QString &cardOld, const QString &cardNew);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    AmountWidget *m_amount = nullptr;
    arifmetika::PPMessageWidget *m_progress = nullptr;
    arifmetika::PPMessageWidget *m_message = nullptr;
    ManzanaIdentWidget *m_ident = nullptr;
    CouponsWidget *m_coupons = nullptr;
    CardChangeWidget *m_cardChange = nullptr;
    FlatTextLabel *m_caption = nullptr;

    // Takes a position in the stack, not a Page kind; one out of range changes nothing.
    void setPage(int index);
    void leavePage(int index);
    void enterPage(int index);
};

} // namespace manzana
