#include "core/journal.h"

#include "core/filehelpers.h"
#include "core/logwriter.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTextCodec>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct JournalState
{
    QString folder;
    QString prefix;
    const QString extension = QStringLiteral("log");
    int cashNumber = 1;
    bool disabled = false;
    std::function<QDateTime()> clock;
};

JournalState &state()
{
    static JournalState s;
    return s;
}

QString padded(int value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

QString documentField(int number)
{
    return padded(number, 4);
}

// Joins the prefix of the kind and the fields into one line and appends it.
void writeLine(int kind, const QStringList &fields)
{
    QString line = journalLinePrefix(kind);
    for (const QString &f : fields)
        line += QLatin1Char(';') + f;
    journalAppend(line);
}

QString t(const QString &text)
{
    return journalTextField(text);
}

void itemLine(int kind, int documentNumber, const QString &enteredCode, const QString &goodsCode,
              const CashCurrency &price, const CashQuantity &quantity, const CashCurrency &amount, qint32 cashierId,
              const QString &cashierName)
{
    if (state().disabled)
        return;
    writeLine(kind, {documentField(documentNumber), t(enteredCode), t(goodsCode), price.toString(),
                     quantity.toString(), amount.toString(), QString::number(cashierId), t(cashierName)});
}

void cashLine(int kind, int documentNumber, const CashCurrency &amount, qint32 cashierId, const QString &cashierName)
{
    if (state().disabled)
        return;
    writeLine(kind, {documentField(documentNumber), amount.toString(), QString::number(cashierId), t(cashierName)});
}

} // namespace

void journalSetDirectory(const QString &path)
{
    state().folder = path;
    if (!path.isEmpty() && !QDir(path).exists())
        QDir().mkpath(path);
}

void journalSetFilePrefix(const QString &prefix)
{
    state().prefix = prefix;
}

void journalSetCashNumber(int number)
{
    state().cashNumber = number;
}

void journalSetDisabled(bool disabled)
{
    state().disabled = disabled;
}

bool journalIsDisabled()
{
    return state().disabled;
}

void journalSetClock(std::function<QDateTime()> clock)
{
    state().clock = std::move(clock);
}

QString journalKindText(int kind)
{
    static const char *const kinds[] = {"LOGIN",  "LOGOUT", "CASHIN",  "CASHOUT", "SERVICE", "SALE",    "SALERET",
                                        "RECADJ", "RECEND", "RECVOID", "XREPORT", "ZREPORT", "DRAWER", "USRINFO"};
    if (kind < 0 || kind >= int(sizeof(kinds) / sizeof(kinds[0])))
        return QString();
    return QString::fromLatin1(kinds[kind]);
}

QString journalTextField(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        if (c == QLatin1Char(';'))
            c = QLatin1Char(',');
        else if (c.unicode() < 0x20)
            c = QLatin1Char(' ');
    }
    return out;
}

QString journalLinePrefix(int kind)
{
    const QDateTime now = state().clock ? state().clock() : QDateTime::currentDateTime();
    return QStringLiteral("%1;%2").arg(journalKindText(kind), now.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")));
}

QString journalFileName()
{
    const JournalState &s = state();
    return QStringLiteral("%1_%3.%2").arg(s.prefix, s.extension, padded(s.cashNumber, 2));
}

QString journalFilePath()
{
    // An absolute folder is made clean once, not again for every line; a
    // relative one follows the working folder.
    struct Resolved
    {
        QString folder;
        QString absolute;
    };
    static Resolved resolved;
    const QString &folder = state().folder;
    if (!QDir::isAbsolutePath(folder))
        return QDir(QDir(folder).absolutePath()).filePath(journalFileName());
    if (resolved.folder != folder || resolved.absolute.isEmpty())
        resolved = Resolved{folder, QDir(folder).absolutePath()};
    return QDir(resolved.absolute).filePath(journalFileName());
}

void journalAppend(const QString &line)
{
    // Looked up once: a look-up by name costs more than the line it encodes.
    static QTextCodec *const codec = QTextCodec::codecForName("Windows-1251");
    const QByteArray bytes = codec->fromUnicode(line + QLatin1Char('\n'));
    const QString path = journalFilePath();
    // Cashier names and the codes typed: readable by the owner only, as the
    // log is, a file left by an older version included.
    int fd;
    do {
        fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    } while (fd < 0 && errno == EINTR);
    QString error = fd < 0 ? qt_error_string(errno) : QString();
    bool written = false;
    if (fd >= 0) {
        ::fchmod(fd, S_IRUSR | S_IWUSR);
        // Straight to the file, as a flushed write is: the line is in the
        // system's hands when this returns.
        written = misc::writeWhole(fd, bytes.constData(), bytes.size());
        if (!written)
            error = qt_error_string(errno);
        ::close(fd);
    }
    if (!written) {
        logError(QStringLiteral("JOURNAL"),
                 QStringLiteral("Operations journal line lost: cannot write %1 (%2): %3")
                     .arg(path, error, journalTextField(line)),
                 QStringLiteral("journalAppend"));
    }
}

void journalLogin(const QString &enteredCode, qint32 cashierId, const QString &cashierName, const QString &rightsName)
{
    Q_UNUSED(enteredCode); // an authorization code is never written
    if (state().disabled)
        return;
    if (!cashierName.isEmpty() || !rightsName.isEmpty()) {
        writeLine(JOURNAL_LOGIN, {QStringLiteral("SUCC"), QString(), QString::number(cashierId), t(cashierName),
                                  t(rightsName)});
    } else {
        writeLine(JOURNAL_LOGIN, {QStringLiteral("FAIL"), QString(), QString(), QString()});
    }
}

void journalLogout(qint32 cashierId, const QString &cashierName, const QString &rightsName)
{
    if (state().disabled)
        return;
    writeLine(JOURNAL_LOGOUT, {QString::number(cashierId), t(cashierName), t(rightsName)});
}

void journalCashIn(int documentNumber, const CashCurrency &amount, qint32 cashierId, const QString &cashierName)
{
    cashLine(JOURNAL_CASHIN, documentNumber, amount, cashierId, cashierName);
}

void journalCashOut(int documentNumber, const CashCurrency &amount, qint32 cashierId, const QString &cashierName)
{
    cashLine(JOURNAL_CASHOUT, documentNumber, amount, cashierId, cashierName);
}

void journalSale(int documentNumber, const QString &enteredCode, const QString &goodsCode, const CashCurrency &price,
                 const CashQuantity &quantity, const CashCurrency &amount, qint32 cashierId,
                 const QString &cashierName)
{
    itemLine(JOURNAL_SALE, documentNumber, enteredCode, goodsCode, price, quantity, amount, cashierId, cashierName);
}

void journalSaleReturn(int documentNumber, const QString &enteredCode, const QString &goodsCode,
                       const CashCurrency &price, const CashQuantity &quantity, const CashCurrency &amount,
                       qint32 cashierId, const QString &cashierName)
{
    itemLine(JOURNAL_SALERET, documentNumber, enteredCode, goodsCode, price, quantity, amount, cashierId,
             cashierName);
}

void journalReceiptAdjust(int documentNumber, const QString &enteredCode, const QString &goodsCode,
                          const CashCurrency &price, const CashQuantity &quantity, const CashCurrency &amount,
                          qint32 cashierId, const QString &cashierName)
{
    itemLine(JOURNAL_RECADJ, documentNumber, enteredCode, goodsCode, price, quantity, amount, cashierId, cashierName);
}

void journalService(int documentNumber, const QString &goodsCode, const QString &goodsName,
                    const CashCurrency &amount, qint32 cashierId, const QString &cashierName)
{
    if (state().disabled)
        return;
    writeLine(JOURNAL_SERVICE, {documentField(documentNumber), t(goodsCode), t(goodsName), amount.toString(),
                                QString::number(cashierId), t(cashierName)});
}

void journalReceiptEnd(int documentNumber, int receiptType, int printerCounter, const CashCurrency &amountToPay,
                       const CashCurrency &discount, const QString &paymentsText, qint32 cashierId,
                       const QString &cashierName)
{
    if (state().disabled)
        return;
    writeLine(JOURNAL_RECEND, {documentField(documentNumber), QString::number(receiptType), padded(printerCounter, 4),
                               amountToPay.toString(), discount.toString(), paymentsText, QString::number(cashierId),
                               t(cashierName)});
}

void journalReceiptVoid(int documentNumber, int receiptType, int printerCounter, const CashCurrency &amount,
                        qint32 cashierId, const QString &cashierName)
{
    if (state().disabled)
        return;
    writeLine(JOURNAL_RECVOID, {documentField(documentNumber), QString::number(receiptType),
                                padded(printerCounter, 4), amount.toString(), QString::number(cashierId),
                                t(cashierName)});
}

void journalXReport(int documentNumber, const CashCurrency &cashTotal, qint32 cashierId, const QString &cashierName,
                    qint32 shiftCashierId, const QString &shiftCashierName)
{
    if (state().disabled)
        return;
    writeLine(JOURNAL_XREPORT, {documentField(documentNumber), cashTotal.toString(), QString::number(cashierId),
                                t(cashierName), QString::number(shiftCashierId), t(shiftCashierName)});
}

void journalZReport(int documentNumber, qint32 cashierId, const QString &cashierName, qint32 shiftCashierId,
                    const QString &shiftCashierName, int printerShiftCounter, const QString &factoryNumberText,
                    const CashCurrency &amount1, const CashCurrency &amount2, const CashCurrency &amount3,
                    const QString &paymentsText1, const QString &paymentsText2)
{
    if (state().disabled)
        return;
    writeLine(JOURNAL_ZREPORT,
              {documentField(documentNumber), QString::number(cashierId), t(cashierName),
               QString::number(shiftCashierId), t(shiftCashierName), padded(printerShiftCounter, 4),
               t(factoryNumberText), amount1.toString(), amount2.toString(), amount3.toString(), paymentsText1,
               paymentsText2});
}

void journalDrawer(qint32 cashierId, const QString &cashierName, bool success)
{
    if (state().disabled)
        return;
    writeLine(JOURNAL_DRAWER,
              {success ? QStringLiteral("SUCC") : QStringLiteral("FAIL"), QString::number(cashierId), t(cashierName)});
}
