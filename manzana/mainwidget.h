#pragma once

#include "manzana/infomessage.h"

#include "core/cashcurrency.h"
#include "ui/widgets/modulescreen.h"

namespace manzana {

class DataModel;
class DataSource;

// The Manzana dialogue's screen in the main window: six pages of which one
// is shown (0 amount, 1 progress, 2 message, 3 identification, 4 coupons,
// 5 card change). The pages' contents come with the dialogue's screens;
// here the module's operations keep what the pages will show.
class MainWidget : public ModuleScreen
{
    Q_OBJECT

public:
    enum Page { AmountPage = 0, ProgressPage = 1, MessagePage = 2, IdentificationPage = 3, CouponsPage = 4,
                CardChangePage = 5 };

    explicit MainWidget(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags(), bool touch = false);

    // Pages outside 0..5 are ignored.
    void showPage(int page);
    int currentPage() const { return shownPage(); }

    void setDataSource(DataSource *source, DataModel *model);
    void setMessage(const QString &text) { m_message = text; }
    QString message() const { return m_message; }
    void showProgress(const QString &text) { m_progress = text; }
    QString progress() const { return m_progress; }
    void setIdentification(const QString &holder, const InfoMessage &info);
    QString identificationHolder() const { return m_holder; }
    InfoMessage identificationInfo() const { return m_info; }
    void setCouponsCheckMode(bool check) { m_couponsCheck = check; }
    bool couponsCheckMode() const { return m_couponsCheck; }
    void reset();

signals:
    void signalReject();
    void signalCommit();
    void signalCancel();
    void signalSetBonusAmount(const CashCurrency &value);
    void signalAffirm();
    void signalUserVerified();
    void signalSaveState();
    void cardChangeSignal(const QString &cardOld, const QString &cardNew);

private:
    DataSource *m_source = nullptr;
    DataModel *m_model = nullptr;
    QString m_message;
    QString m_progress;
    QString m_holder;
    InfoMessage m_info;
    bool m_couponsCheck = false;
};

} // namespace manzana
