// A cashier's whole day on the demo desk, through the real main window and
// nothing but keys, once on the ESC/POS test printer and once on the
// Shtrih-M simulator: sales, a refusal, cash in and out, an X report, a void,
// a return found in the shift's report file, a desk killed in the middle of a
// receipt, a change of cashier, the Z report and the next shift's first
// sale. After each step the window is where the step leads, with no message
// left; at the end the printer's figures equal the books.

#include "support/processnote.h"
#include "support/deskwindow.h"

#include "core/hotkeys.h"
#include "core/journal.h"
#include "engine/cash.h"
#include "fiscal/escpos/fiscal.h"
#include "receipt/receipt.h"
#include "shtrihsim/shtrihsimulator.h"
#include "ui/cashinoutwidget.h"
#include "ui/cashmainwidget.h"
#include "ui/closechequewidget.h"
#include "ui/dialogs/docidchooserwidget.h"
#include "ui/dialogs/referencewidget.h"
#include "ui/messagewidget.h"
#include "ui/widgets/menuwidget.h"

#include <QMap>
#include <QProcess>
#include <QRegExp>
#include <QTextCodec>
#include <QXmlStreamReader>

#include <memory>

namespace {

enum class Printer { Escpos, Shtrih };

// Sums of one shift by kind, in kopecks.
struct Books
{
    qint64 sales = 0;
    qint64 returns = 0;
    qint64 cashIn = 0;
    qint64 cashOut = 0;
    qint64 drawer() const { return sales - returns + cashIn - cashOut; }
};

std::ostream &operator<<(std::ostream &out, const Books &b)
{
    return out << "sales " << b.sales << ", returns " << b.returns << ", cash in " << b.cashIn << ", cash out "
               << b.cashOut << ", drawer " << b.drawer();
}
bool operator==(const Books &a, const Books &b)
{
    return a.sales == b.sales && a.returns == b.returns && a.cashIn == b.cashIn && a.cashOut == b.cashOut;
}

// One goods line of a receipt: quantity in thousandths, price and sum in kopecks.
struct ReceiptLine
{
    qint64 quantity = 0;
    qint64 price = 0;
    qint64 sum = 0;
};

std::ostream &operator<<(std::ostream &out, const ReceiptLine &l)
{
    return out << l.quantity << " x " << l.price << " = " << l.sum;
}
bool operator==(const ReceiptLine &a, const ReceiptLine &b)
{
    return a.quantity == b.quantity && a.price == b.price && a.sum == b.sum;
}

// A sale or refund receipt as the shift's report file keeps it.
struct StoredReceipt
{
    bool refund = false;
    bool voided = false;
    QList<ReceiptLine> lines;
};

qint64 kopecks(const QString &money)
{
    const QStringList parts = money.trimmed().split(QLatin1Char('.'));
    const qint64 whole = parts.value(0).toLongLong();
    return whole * 100 + (parts.size() > 1 ? parts.at(1).leftJustified(2, QLatin1Char('0')).left(2).toLongLong() : 0);
}

qint64 thousandths(const QString &quantity)
{
    const QStringList parts = quantity.trimmed().split(QLatin1Char('.'));
    return parts.value(0).toLongLong() * 1000
           + (parts.size() > 1 ? parts.at(1).leftJustified(3, QLatin1Char('0')).left(3).toLongLong() : 0);
}

class CashierDayTest : public DeskWindowTest, public ::testing::WithParamInterface<Printer>
{
protected:
    void SetUp() override
    {
        DeskWindowTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(
            prepareDemoOn(GetParam() == Printer::Shtrih ? DeskPrinter::Shtrih : DeskPrinter::Escpos));
        ASSERT_NO_FATAL_FAILURE(startDesk());
    }
    // The whole day's paper of the test printer, this start's included.
    QString dayPaper() const { return allPaper(); }
    // Cash in or out: the amount on its screen, Enter, back to the receipt screen.
    void moveCash(bool in, const QString &amount)
    {
        const int before = documents();
        keyAndPrint(Qt::Key_F6, in ? Qt::ControlModifier : Qt::ShiftModifier);
        ASSERT_EQ(screen(), window->cashInOutScreen()) << seen();
        EXPECT_TRUE(shows(in ? QStringLiteral("Внесение") : QStringLiteral("Выплата"))) << seen();
        type(amount);
        EXPECT_TRUE(shows(amount)) << seen();
        enter();
        ASSERT_TRUE(documentsReach(before + 1)) << seen();
        deskkeys::settle();
        ASSERT_TRUE(onReceiptScreen());
    }
    // The report menu's item by its digit.
    void report(char digit)
    {
        keyAndPrint(Qt::Key_F5, Qt::AltModifier);
        ASSERT_EQ(screen(), window->reportMenuScreen()) << seen();
        keyAndPrint(Qt::Key(digit));
    }

    // The shift's XML report: its documents' sums by kind.
    Books reportBooks(const QString &shift) const
    {
        Books b;
        QFile file(m_dir.file(QStringLiteral("reports/%1_01.xml").arg(shift)));
        if (!file.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << "no report " << file.fileName().toStdString();
            return b;
        }
        QXmlStreamReader xml(&file);
        QString type;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            const QXmlStreamAttributes a = xml.attributes();
            if (xml.name() == QLatin1String("doc"))
                type = a.hasAttribute(QStringLiteral("void")) ? QString() : a.value(QStringLiteral("type")).toString();
            else if (xml.name() == QLatin1String("operation") && type == QLatin1String("cashin"))
                b.cashIn += kopecks(a.value(QStringLiteral("amt")).toString());
            else if (xml.name() == QLatin1String("operation") && type == QLatin1String("cashout"))
                b.cashOut += kopecks(a.value(QStringLiteral("amt")).toString());
            else if (xml.name() == QLatin1String("totals") && type == QLatin1String("sale"))
                b.sales += kopecks(a.value(QStringLiteral("total")).toString());
            else if (xml.name() == QLatin1String("totals") && type == QLatin1String("refund"))
                b.returns += kopecks(a.value(QStringLiteral("total")).toString());
        }
        EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
        return b;
    }
    // The shift report's sale and refund receipts by document number.
    QMap<int, StoredReceipt> storedReceipts(const QString &shift) const
    {
        QMap<int, StoredReceipt> receipts;
        QFile file(m_dir.file(QStringLiteral("reports/%1_01.xml").arg(shift)));
        if (!file.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << "no report " << file.fileName().toStdString();
            return receipts;
        }
        QXmlStreamReader xml(&file);
        StoredReceipt *current = nullptr;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            const QXmlStreamAttributes a = xml.attributes();
            if (xml.name() == QLatin1String("doc")) {
                const QString type = a.value(QStringLiteral("type")).toString();
                current = nullptr;
                if (type == QLatin1String("sale") || type == QLatin1String("refund")) {
                    current = &receipts[a.value(QStringLiteral("docnum")).toInt()];
                    current->refund = type == QLatin1String("refund");
                    current->voided = a.hasAttribute(QStringLiteral("void"));
                }
            } else if (xml.name() == QLatin1String("item") && current) {
                const QString quantity = a.value(QStringLiteral("qty")).toString();
                current->lines << ReceiptLine{quantity.isEmpty() ? 1000 : thousandths(quantity),
                                              kopecks(a.value(QStringLiteral("price")).toString()),
                                              kopecks(a.value(QStringLiteral("sum")).toString())};
            }
        }
        EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
        return receipts;
    }
    // The test printer's receipts by the document number of their header
    // ("Чек №: 000005"): each goods line's "quantity X price" and its sum.
    QMap<int, QList<ReceiptLine>> paperReceipts() const
    {
        QMap<int, QList<ReceiptLine>> receipts;
        const QStringList lines = dayPaper().split(QLatin1Char('\n'));
        const QRegExp header(QStringLiteral("^Чек №: (\\d+)$"));
        const QRegExp item(QStringLiteral("^ +([0-9.]+) X ([0-9.]+)$"));
        QList<ReceiptLine> *current = nullptr;
        for (int i = 0; i < lines.size(); ++i) {
            if (header.exactMatch(lines.at(i)))
                current = &receipts[header.cap(1).toInt()];
            else if (lines.at(i).contains(QStringLiteral("Документ: ")))
                current = nullptr;
            else if (current && item.exactMatch(lines.at(i)))
                *current << ReceiptLine{thousandths(item.cap(1)), kopecks(item.cap(2)), kopecks(lines.value(i + 1))};
        }
        return receipts;
    }
    // Every receipt's lines, count and sums, as the printer has them: on the
    // test printer's paper each receipt the store holds (a voided one too),
    // on the simulator each fiscal receipt it closed, in order.
    void expectLinesAsPrinted(const QString &shift) const
    {
        const QMap<int, StoredReceipt> stored = storedReceipts(shift);
        ASSERT_FALSE(stored.isEmpty());
        if (GetParam() == Printer::Escpos) {
            const QMap<int, QList<ReceiptLine>> paper = paperReceipts();
            EXPECT_EQ(paper.keys(), stored.keys());
            for (auto it = stored.cbegin(); it != stored.cend(); ++it)
                EXPECT_EQ(paper.value(it.key()), it.value().lines) << "receipt " << it.key();
            return;
        }
        QList<StoredReceipt> closed;
        for (const StoredReceipt &r : stored)
            if (!r.voided)
                closed << r;
        const QList<ShtrihSimulator::Receipt> &device = sim.fiscalReceipts();
        ASSERT_EQ(device.size(), closed.size());
        for (int i = 0; i < device.size(); ++i) {
            QList<ReceiptLine> lines;
            for (const ShtrihSimulator::Item &item : device.at(i).items)
                lines << ReceiptLine{item.quantityMilli, item.price, (item.quantityMilli * item.price + 500) / 1000};
            EXPECT_EQ(device.at(i).type, closed.at(i).refund ? 2 : 0) << "receipt " << i;
            EXPECT_EQ(lines, closed.at(i).lines) << "receipt " << i;
        }
    }
    // The operations journal's lines of the shift (from its last Z report).
    Books journalBooks() const
    {
        Books b;
        const QString text =
            QTextCodec::codecForName("Windows-1251")->toUnicode(testsupport::readAll(journalFilePath()));
        for (const QString &line : text.split(QRegExp(QStringLiteral("[\r\n]+")), QString::SkipEmptyParts)) {
            const QStringList f = line.split(QLatin1Char(';'));
            const QString kind = f.value(0);
            if (kind == QLatin1String("ZREPORT"))
                b = Books();
            else if (kind == QLatin1String("CASHIN"))
                b.cashIn += kopecks(f.value(3));
            else if (kind == QLatin1String("CASHOUT"))
                b.cashOut += kopecks(f.value(3));
            else if (kind == QLatin1String("RECEND"))
                (f.value(3) == QLatin1String("0") ? b.sales : b.returns) += kopecks(f.value(5));
        }
        return b;
    }
    int journalLines(const QString &kind) const
    {
        const QString text =
            QTextCodec::codecForName("Windows-1251")->toUnicode(testsupport::readAll(journalFilePath()));
        return text.count(QRegExp(QStringLiteral("(^|\n)") + kind + QLatin1Char(';')));
    }
    // The last report of this title on the test printer's paper (the X or
    // the Z report): cash sales, returns, cash in and out, each the "="
    // figure of its block.
    Books reportPaperBooks(const QString &title) const
    {
        const QString all = dayPaper();
        const int start = all.lastIndexOf(title);
        if (start < 0) {
            ADD_FAILURE() << "no " << title.toStdString() << " on the paper";
            return Books();
        }
        const QStringList lines = all.mid(start).split(QLatin1Char('\n'));
        auto figureAfter = [&](const QString &title, const QString &line) {
            const int start = lines.indexOf(QRegExp(QLatin1Char('^') + title + QStringLiteral(" .*")));
            for (int i = start + 1; start >= 0 && i < lines.size(); ++i)
                if (lines.at(i).contains(line))
                    return kopecks(lines.at(i).section(QLatin1Char('='), -1));
            ADD_FAILURE() << "no " << line.toStdString() << " after " << title.toStdString();
            return qint64(-1);
        };
        Books b;
        b.sales = figureAfter(QStringLiteral("ЧЕКОВ ПРОДАЖ"), QStringLiteral("НАЛИЧНЫМИ"));
        b.returns = figureAfter(QStringLiteral("ЧЕКОВ ВОЗВРАТОВ ПРОДАЖ"), QStringLiteral("НАЛИЧНЫМИ"));
        b.cashIn = figureAfter(QStringLiteral("ВНЕСЕНИЙ"), QStringLiteral("="));
        b.cashOut = figureAfter(QStringLiteral("ВЫПЛАТ"), QStringLiteral("="));
        EXPECT_EQ(figureAfter(QStringLiteral("АННУЛИРОВАННЫХ ЧЕКОВ"), QStringLiteral("НАЛ. В КАССЕ")), b.drawer());
        return b;
    }
    // The printer's own figures for the open shift.
    Books printerBooks()
    {
        Books b;
        if (GetParam() == Printer::Shtrih) {
            // Sales and returns paid in cash, the shift's cash-ins and cash-outs.
            b.sales = sim.moneyRegister(193);
            b.returns = sim.moneyRegister(195);
            b.cashIn = sim.moneyRegister(242);
            b.cashOut = sim.moneyRegister(243);
            return b;
        }
        const EscposCounters &c = static_cast<escpos::Fiscal *>(cash->fiscalPrinter().driver())->counters();
        b.sales = c.shiftSalesByPayment[0].value();
        b.returns = c.shiftRefundsByPayment[0].value();
        b.cashIn = c.shiftCashInSum.value();
        b.cashOut = c.shiftCashOutSum.value();
        return b;
    }
    qint64 printerDrawer()
    {
        if (GetParam() == Printer::Shtrih)
            return sim.moneyRegister(241);
        return static_cast<escpos::Fiscal *>(cash->fiscalPrinter().driver())->counters().cashInDrawer.value();
    }

};

TEST_P(CashierDayTest, TheWholeDayByKeysAndTheBooksAgreeWithThePrinter)
{
    // Morning: the demo cashier logs in.
    ASSERT_NO_FATAL_FAILURE(login(QStringLiteral("123456"), QStringLiteral("Демо Кассир")));

    // A sale by code, by barcode after the quantity, and weighed apples, paid with change.
    ASSERT_NO_FATAL_FAILURE(sell({QStringLiteral("1001")}));
    type(QStringLiteral("3"));
    key(Qt::Key_Asterisk);
    ASSERT_NO_FATAL_FAILURE(sell({QStringLiteral("4602000000118"), QStringLiteral("2202001012343")}));
    EXPECT_EQ(cash->receipt()->itemAt(1).quantity.value(), 3000);
    EXPECT_EQ(cash->receipt()->receiptTotal(0).value(), 45192);
    ASSERT_NO_FATAL_FAILURE(pay(QStringLiteral("500"), QStringLiteral("48.08")));
    const QString shift = cash->docStorage().shiftId();
    const QString firstSale = shift + QStringLiteral("01") + QStringLiteral("%1").arg(
        cash->docStorage().documentAt(documents() - 1)->documentNumber(), 4, 10, QLatin1Char('0'));

    // An unknown code is refused and left with Escape.
    type(QStringLiteral("9999"));
    enter();
    ASSERT_NO_FATAL_FAILURE(refused(QStringLiteral("Товар с кодом 9999 не найден")));
    EXPECT_EQ(cash->receipt()->itemCount(), 0);

    // Cash in, then a cash-out above the drawer refused and one within it.
    ASSERT_NO_FATAL_FAILURE(moveCash(true, QStringLiteral("1000")));
    // The cash-out screen offers the drawer's cash; more is refused on the spot.
    const int beforeRefusal = documents();
    keyAndPrint(Qt::Key_F6, Qt::ShiftModifier);
    ASSERT_EQ(screen(), window->cashInOutScreen()) << seen();
    EXPECT_TRUE(shows(QStringLiteral("Наличность в кассе : 1451.92"))) << seen();
    type(QStringLiteral("5000"));
    enter();
    EXPECT_EQ(documents(), beforeRefusal) << "nothing booked";
    ASSERT_EQ(screen(), window->cashInOutScreen()) << seen();
    EXPECT_TRUE(shows(QStringLiteral("Превышение суммы наличности в кассе"))) << seen();
    type(QStringLiteral("200"));
    enter();
    ASSERT_TRUE(documentsReach(beforeRefusal + 1)) << seen();
    ASSERT_TRUE(onReceiptScreen());

    // The X report: the report menu's second item.
    const int beforeX = documents();
    ASSERT_NO_FATAL_FAILURE(report('2'));
    ASSERT_TRUE(documentsReach(beforeX + 1)) << seen();
    // The menu stays for the next report; Escape leaves it.
    ASSERT_EQ(screen(), window->reportMenuScreen()) << seen();
    key(Qt::Key_Escape);
    ASSERT_TRUE(onReceiptScreen());
    // The X report's figures are the books so far: on the test printer as
    // printed, on the simulator in the registers it prints them from.
    const Books atX = reportBooks(shift);
    EXPECT_EQ(atX, (Books{45192, 0, 100000, 20000}));
    if (GetParam() == Printer::Escpos) {
        EXPECT_EQ(reportPaperBooks(QStringLiteral("СУТОЧНЫЙ ОТЧЕТ БЕЗ ГАШЕНИЯ")), atX);
    } else {
        EXPECT_EQ(sim.xReports(), 1);
        EXPECT_EQ(printerBooks(), atX);
    }

    // A receipt voided before payment.
    ASSERT_NO_FATAL_FAILURE(sell({QStringLiteral("1005")}));
    const int beforeVoid = documents();
    keyAndPrint(Qt::Key_F2, Qt::ControlModifier);
    ASSERT_TRUE(documentsReach(beforeVoid + 1)) << seen();
    ASSERT_TRUE(onReceiptScreen());
    EXPECT_EQ(cash->receipt()->itemCount(), 0);

    // A return of the first sale, found by its id in the shift's report file:
    // the receipt operations, "Возврат чека полный", the id, the refund paid.
    key(Qt::Key_F2, Qt::ShiftModifier);
    ASSERT_EQ(screen(), window->receiptActMenuScreen()) << seen();
    key(Qt::Key_4);
    ASSERT_EQ(screen(), window->docIdChooserScreen()) << seen();
    type(firstSale);
    enter();
    ASSERT_TRUE(onReceiptScreen());
    ASSERT_EQ(cash->receipt()->itemCount(), 3) << seen();
    const int beforeReturn = documents();
    // F5: the refund's payment type (the demo takes cash and cards), 1 for cash.
    key(Qt::Key_F5);
    ASSERT_EQ(screen(), window->refundMenuScreen()) << seen();
    EXPECT_TRUE(shows(QStringLiteral("Банковская карта"))) << seen();
    key(Qt::Key_1);
    ASSERT_TRUE(deskkeys::printerIdle(*cash));
    ASSERT_TRUE(shows(QStringLiteral("Для печати чека возврата продажи нажмите ИТОГ"))) << seen();
    EXPECT_TRUE(shows(QStringLiteral("451.92"))) << seen();
    keyAndPrint(Qt::Key_F2);
    ASSERT_TRUE(documentsReach(beforeReturn + 1)) << seen();
    // Printed, the screen stays with the sum paid out until Escape.
    key(Qt::Key_Escape);
    ASSERT_TRUE(onReceiptScreen());

    // The kill: a desk of its own process on the same folders opens a
    // receipt of two lines and is killed; the desk started again has it whole.
    const int beforeKill = documents();
    const int receiptsBeforeKill = journalLines(QStringLiteral("RECEND"));
    stopDesk();
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (GetParam() == Printer::Shtrih)
        environment.insert(QStringLiteral("VENDRA_FAST_SHTRIH"), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.start(QStringLiteral(VENDRA_DAYDESK),
                {m_dir.path(), QStringLiteral("123456"), QStringLiteral("1001"), QStringLiteral("1007")});
    testsupport::notePid(child);
    ASSERT_TRUE(child.waitForStarted(5000));
    // The simulator answers from this process's event loop meanwhile.
    QByteArray said;
    ASSERT_TRUE(testsupport::waitFor([&] {
        said += child.readAllStandardOutput();
        return said.contains("ready 2\n") || child.state() == QProcess::NotRunning;
    }, 60000)) << said.constData();
    ASSERT_TRUE(said.contains("ready 2\n")) << said.constData() << child.readAllStandardError().constData();
    child.kill();
    ASSERT_TRUE(child.waitForFinished(5000));
    ASSERT_EQ(child.exitStatus(), QProcess::CrashExit);
    paper += printed();
    ASSERT_NO_FATAL_FAILURE(startDesk());
    ASSERT_NO_FATAL_FAILURE(login(QStringLiteral("123456"), QStringLiteral("Демо Кассир")));
    ASSERT_EQ(cash->receipt()->itemCount(), 2) << seen();
    EXPECT_EQ(deskkeys::receiptRows(*window).size(), 2) << seen();
    EXPECT_EQ(cash->receipt()->receiptTotal(0).value(), 8990 + 11990);
    EXPECT_EQ(documents(), beforeKill) << "the open receipt is not booked";
    ASSERT_NO_FATAL_FAILURE(pay(QStringLiteral("300"), QStringLiteral("90.20")));
    EXPECT_EQ(documents(), beforeKill + 1);
    EXPECT_EQ(journalLines(QStringLiteral("RECEND")), receiptsBeforeKill + 1) << "booked once";

    // A change of cashier over an open receipt: the second cashier may
    // neither void it nor close it; the demo cashier, back, closes it.
    ASSERT_NO_FATAL_FAILURE(sell({QStringLiteral("1002")}));
    key(Qt::Key_F11);
    ASSERT_NO_FATAL_FAILURE(login(QStringLiteral("654321"), QStringLiteral("Второй Кассир")));
    ASSERT_EQ(cash->receipt()->itemCount(), 1) << seen();
    keyAndPrint(Qt::Key_F2, Qt::ControlModifier);
    ASSERT_NO_FATAL_FAILURE(refused(QStringLiteral("Аннулирование чека")));
    ASSERT_EQ(cash->receipt()->itemCount(), 1) << "the receipt stays";
    keyAndPrint(Qt::Key_F5);
    ASSERT_NO_FATAL_FAILURE(refused(QStringLiteral("Чек был открыт другим оператором")));
    key(Qt::Key_F11);
    ASSERT_NO_FATAL_FAILURE(login(QStringLiteral("123456"), QStringLiteral("Демо Кассир")));
    ASSERT_NO_FATAL_FAILURE(pay(QStringLiteral("100"), QStringLiteral("25.50")));

    // The books so far against the printer's own figures.
    const Books books = reportBooks(shift);
    EXPECT_EQ(books, journalBooks());
    EXPECT_EQ(books.sales, 45192 + 20980 + 7450);
    EXPECT_EQ(books.returns, 45192);
    EXPECT_EQ(books.cashIn, 100000);
    EXPECT_EQ(books.cashOut, 20000);
    EXPECT_EQ(printerBooks(), books);
    EXPECT_EQ(printerDrawer(), books.drawer()) << books;

    // The Z report waits for an empty drawer: refused, then the drawer paid
    // out whole (the cash-out screen offers it), then the report.
    const int beforeZ = documents();
    ASSERT_NO_FATAL_FAILURE(report('3'));
    EXPECT_EQ(documents(), beforeZ);
    ASSERT_EQ(screen(), window->messageScreen()) << seen();
    EXPECT_TRUE(shows(QStringLiteral("Перед снятием Z отчета необходимо сделать выплату имеющейся наличности")))
        << seen();
    // Escape leaves the message (the status query it starts is waited
    // for), then the report menu.
    keyAndPrint(Qt::Key_Escape);
    ASSERT_EQ(screen(), window->reportMenuScreen()) << seen();
    keyAndPrint(Qt::Key_Escape);
    ASSERT_TRUE(onReceiptScreen());
    keyAndPrint(Qt::Key_F6, Qt::ShiftModifier);
    ASSERT_EQ(screen(), window->cashInOutScreen()) << seen();
    enter();
    ASSERT_TRUE(documentsReach(beforeZ + 1)) << seen();
    ASSERT_TRUE(onReceiptScreen());
    EXPECT_EQ(printerDrawer(), 0);
    const Books dayBooks = reportBooks(shift);
    EXPECT_EQ(dayBooks, journalBooks());
    EXPECT_EQ(dayBooks.drawer(), 0) << dayBooks;
    ASSERT_NO_FATAL_FAILURE(report('3'));
    ASSERT_TRUE(documentsReach(beforeZ + 2)) << seen();
    // The Z report closes the card terminal's day too; its answer is left with Escape.
    ASSERT_TRUE(terminalDayClosed()) << seen();
    keyAndPrint(Qt::Key_Escape);
    ASSERT_EQ(screen(), window->reportMenuScreen()) << seen();
    key(Qt::Key_Escape);
    ASSERT_TRUE(onReceiptScreen());
    if (GetParam() == Printer::Escpos)
        EXPECT_EQ(reportPaperBooks(QStringLiteral("СУТОЧНЫЙ ОТЧЕТ С ГАШЕНИЕМ")), dayBooks);
    else
        EXPECT_EQ(sim.zReports(), 1);

    // The next shift's first sale, the milk found in the goods reference:
    // F1, the name typed, F4 takes the line found into the receipt.
    key(Qt::Key_F1);
    ASSERT_EQ(screen(), window->referenceScreen()) << seen();
    for (const QChar c : QStringLiteral("Молоко"))
        QTest::sendKeyEvent(QTest::Click, deskkeys::target(window.get()), Qt::Key_unknown, QString(c), Qt::NoModifier);
    ASSERT_TRUE(testsupport::waitFor([&] { return shows(QStringLiteral("Молоко 3,2% 1 л")); }, 5000)) << seen();
    keyAndPrint(Qt::Key_F4);
    ASSERT_TRUE(onReceiptScreen());
    ASSERT_EQ(cash->receipt()->itemCount(), 1) << seen();
    EXPECT_EQ(cash->receipt()->itemAt(0).goods.code, QStringLiteral("1001"));
    ASSERT_NO_FATAL_FAILURE(pay(QStringLiteral("100"), QStringLiteral("10.10")));
    EXPECT_EQ(printerBooks().sales, 8990);
    EXPECT_EQ(printerDrawer(), 8990);

    // Every receipt of the day, line by line, as the printer has it.
    ASSERT_NO_FATAL_FAILURE(expectLinesAsPrinted(shift));
}

INSTANTIATE_TEST_SUITE_P(Demo, CashierDayTest, ::testing::Values(Printer::Escpos, Printer::Shtrih),
                         [](const ::testing::TestParamInfo<Printer> &info) {
                             return std::string(info.param == Printer::Escpos ? "EscposTest" : "ShtrihSimulator");
                         });

} // namespace
