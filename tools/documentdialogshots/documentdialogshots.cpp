// Shows the document search, document list, fiscal report, customer address,
// gift-card and correction screens in the keyboard and the touch layout with
// sample data and saves each as "<name>.png" into the folder given as the
// first argument. Run it under a real X server (xvfb-run) for the real fonts.

#include "core/hotkeys.h"
#include "reportsystem/documentheadermodel.h"
#include "reportsystem/documentheaderproxymodel.h"
#include "ui/dialogs/corchequeparamwidget.h"
#include "ui/dialogs/customeraddresswidget.h"
#include "ui/dialogs/docidchooserwidget.h"
#include "ui/dialogs/documentheaderwidget.h"
#include "ui/dialogs/fiscalreportwidget.h"
#include "ui/dialogs/framedintedit.h"
#include "ui/dialogs/inputwidget.h"
#include "ui/dialogs/localdate.h"

#include "screencamera/screencamera.h"

#include <QApplication>
#include <QDataWidgetMapper>
#include <QDir>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTextStream>

namespace {

// Initialised before main runs, so screenSize() has to work without a QApplication.
const QSize kScreen = ScreenCamera::screenSize();


// Date, shift and cash number are the same for all sample receipts; only the arguments vary.
DocumentHeader header(int number, const QTime &time, int type, bool cancelled, qint64 subTotal, qint64 discount)
{
    DocumentHeader h;
    h.timeStamp = QDateTime(QDate(2026, 12, 27), time);
    h.type = type;
    h.shiftId = QStringLiteral("261227");
    h.cashNumber = 2;
    h.documentNumber = number;
    h.cancelled = cancelled;
    h.subTotal = CashCurrency(subTotal);
    h.discount = CashCurrency(discount);
    return h;
}

// What the document search holds after finding several receipts.
struct FoundDocuments
{
    FoundDocuments()
    {
        // The rows go straight into the vector, which sends no model signals, so they are added
        // before the proxy and the mapper are attached.
        headers << header(17, QTime(9, 12, 44), 0, false, 42798, 1298) << header(18, QTime(9, 20, 3), 0, false, 15900, 0)
                << header(21, QTime(10, 2, 51), 1, false, 8900, 0) << header(24, QTime(11, 47, 9), 0, true, 129950, 6500);
        const std::pair<const char *, const char *> columns[] = {
            {"DATETIME", "Дата и время"}, {"SHIFT", "Смена"}, {"CASH", "Касса"}, {"NUMBER", "Чек"},
            {"TYPE", "Тип"},               {"DISCOUNT", "Скидка"}, {"TOTAL", "Итог"}};
        for (const auto &c : columns)
            proxy.addColumn(QString::fromLatin1(c.first), QString::fromUtf8(c.second));
        proxy.setSourceModel(&model);
        mapper.setModel(&model);
        // The index comes from the proxy, but the mapper works on the source model and gets only
        // the row number. This holds as long as the proxy keeps the source's row order.
        QObject::connect(&selection, &QItemSelectionModel::currentRowChanged,
                         [this](const QModelIndex &index) { mapper.setCurrentIndex(index.row()); });
    }
    // Making the row current also moves the mapper, through the connection made in the
    // constructor.
    void showRow(int row)
    {
        selection.setCurrentIndex(proxy.index(row, 0), QItemSelectionModel::ClearAndSelect
                                                            | QItemSelectionModel::Current | QItemSelectionModel::Rows);
    }

    // Declaration order matters: the model points at headers, and the selection is built on the
    // proxy. Destruction runs in reverse, so each goes before what it refers to.
    QVector<DocumentHeader> headers;
    DocumentHeaderModel model{&headers, nullptr};
    DocumentHeaderProxyModel proxy{nullptr};
    QItemSelectionModel selection{&proxy};
    QDataWidgetMapper mapper;
};

// sendEvent delivers at once, so the event can live on the stack and its effect is complete before
// the next shot.
void pressReturn(QWidget *line)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(line, &press);
}

} // namespace

// Takes seven shots for each of the two layouts and two of the correction screen, 16 in all.
// Returns 0 when all succeed, 1 when any fails and 2 when no folder is given.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    if (argc < 2) {
        QTextStream(stderr) << "usage: vendra_documentdialogshots <folder>\n";
        return 2;
    }
    QDir().mkpath(QString::fromLocal8Bit(argv[1]));
    ScreenCamera camera(QString::fromLocal8Bit(argv[1]));
    // Fixes today's date one day after the sample receipts, so that widgets asking LocalDate show
    // the same on any day. It has to be set before they are created.
    LocalDate::setSource([] { return QDate(2026, 12, 28); });
    hotkeyDefaults();
    // Combined with &=, which does not short-circuit, so one failed shot does not stop the later
    // ones.
    bool ok = true;

    // The name becomes the file suffix, as in "docsearch_touch"; the flag selects the layout in
    // each widget's constructor.
    const std::pair<const char *, bool> layouts[] = {{"usual", false}, {"touch", true}};
    for (const auto &layout : layouts) {
        const QString suffix = QLatin1Char('_') + QLatin1String(layout.first);
        const bool touch = layout.second;
        {
            DocIdChooserWidget search(nullptr, Qt::WindowFlags(), touch);
            search.setCashList({QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("2")});
            search.setShift(QStringLiteral("261228"));
            search.slotUp();
            search.slotUp();
            search.slotRight();
            search.slotDown();
            search.inputLine()->setText(QStringLiteral("2612270200017"));
            ok &= camera.shoot(QStringLiteral("docsearch") + suffix, search);

            // The same widget is used for a second picture, so it is reset before the new values
            // go in.
            search.reset();
            search.setShift(QStringLiteral("261228"), false);
            search.setCashList({QStringLiteral("2")}, false);
            search.setTitle(QStringLiteral("Выберите чек для создания чека коррекции"));
            search.setDataSource(DocFacility::DS_REPORT_FILE);
            ok &= camera.shoot(QStringLiteral("docsearch_correction") + suffix, search);
        }
        {
            // Declared before the list, so the models outlive the widget that is given pointers to
            // them.
            FoundDocuments found;
            DocumentHeaderWidget list(nullptr, Qt::WindowFlags(), touch);
            list.setModels(&found.proxy, &found.selection, &found.mapper);
            // Comes after setModels, so that the row change happens with the list already
            // attached.
            found.showRow(1);
            list.resize(kScreen);
            // Qt holds back the resize event of a hidden widget until it is shown. The direct call
            // lays the list out now, and the handler must not use its event pointer.
            list.resizeEvent(nullptr);
            ok &= camera.shoot(QStringLiteral("doclist") + suffix, list);
        }
        {
            FiscalReportWidget report(nullptr, Qt::WindowFlags(), touch);
            report.slotValidateDates();
            ok &= camera.shoot(QStringLiteral("fiscalreport") + suffix, report);
            report.reset();
            // April has 30 days, so with day 31 the check meets a date that does not exist.
            report.field(FiscalReportWidget::StartMonth)->setValue(4);
            report.field(FiscalReportWidget::StartDay)->setValue(31);
            report.slotValidateDates();
            ok &= camera.shoot(QStringLiteral("fiscalreport_nosuchdate") + suffix, report);
        }
        {
            CustomerAddressWidget address(nullptr, Qt::WindowFlags(), touch);
            address.reset();
            address.inputLine()->setText(QStringLiteral("+7916123456"));
            pressReturn(address.inputLine());
            ok &= camera.shoot(QStringLiteral("address") + suffix, address);
        }
        {
            InputWidget gift(nullptr, Qt::WindowFlags(), touch);
            gift.setCaption(QStringLiteral("Номер подарочной карты:"));
            gift.setText(QStringLiteral("2000123456789"));
            ok &= camera.shoot(QStringLiteral("giftcard") + suffix, gift);
        }
    }
    {
        // Built without a touch flag, so this screen is shot once, outside the loop, and its name
        // has no layout suffix.
        CorChequeParamWidget correction;
        correction.slotDown();
        correction.inputLine()->setText(QStringLiteral("12345"));
        // Setting text from code does not make a line edit emit editingFinished, so the slot is
        // called by hand.
        correction.slotEditingFinished();
        ok &= camera.shoot(QStringLiteral("correction"), correction);
        // The error wraps at the small window size too.
        ok &= camera.shoot(QStringLiteral("correction_600x440"), correction, QSize(600, 440));
    }
    return ok ? 0 : 1;
}
