/*
 * Builds the byte frames sent to a Pirit register and turns its error and mode codes into Russian
 * text. A request function adds its values to a Fields buffer in wire order, and Fields::frame
 * passes them to makePiritFrame, which wraps them with password, command number and checksum.
 * Fields have no names on the wire, so the order of the add, text and empty calls is the protocol
 * itself. Free text goes through encodePiritText or ascii, which keep it from breaking the frame.
 * Nothing is kept between calls except the constant tables and the text codec, and sending is left
 * to the caller.
 */
#include "fiscal/pirit/piritprotocol.h"

#include <QTextCodec>
#include <QVector>

namespace {

// The low byte as exactly two lowercase hex digits, so 5 gives "05" and 0x1A3 gives "a3". The
// fixed width keeps the parts of the frame that follow at a known offset.
QByteArray hex2(int value)
{
    return QByteArray::number(value & 0xFF, 16).rightJustified(2, '0');
}

// Bytes that would end a field or the frame go out as blanks.
QByteArray blankControls(QByteArray bytes)
{
    for (int i = 0; i < bytes.size(); ++i) {
        // Compared as unsigned: where char is signed, the Cyrillic bytes from 0x80 up would be
        // negative, fall below 0x20 and be blanked.
        const quint8 b = quint8(bytes.at(i));
        if (b < 0x20 || b == 0x7F)
            bytes[i] = ' ';
    }
    // Replacing rather than removing keeps the length, so a text already cut to its limit stays
    // within it.
    return bytes;
}

// For digits and date strings. Text that may hold Cyrillic has to go through encodePiritText, as
// Latin-1 has no such letters.
QByteArray ascii(const QString &text)
{
    return blankControls(text.toLatin1());
}

// Plain decimal without padding; a negative value keeps its minus sign.
QByteArray number(qint64 value)
{
    return QByteArray::number(value);
}

// Fields, each closed by FS.
class Fields
{
public:
    // Appends the bytes as they are, with no blanking. A value that may hold control bytes must be
    // cleaned first, or an FS inside it would split the field in two and shift the ones after it.
    Fields &add(const QByteArray &value)
    {
        m_data.append(value);
        m_data.append(pirit::FS);
        return *this;
    }
    Fields &add(const char *value) { return add(QByteArray(value)); }
    // Zero-length fields that hold the places of parameters left out, so that later values still
    // land on their own positions.
    Fields &empty(int count = 1)
    {
        for (int i = 0; i < count; ++i)
            m_data.append(pirit::FS);
        return *this;
    }
    // The limit counts characters before encoding; as code page 866 has one byte for a character,
    // it is the byte limit too. The negative default sends the text whole.
    Fields &text(const QString &value, int limit = -1)
    {
        return add(encodePiritText(limit >= 0 ? value.left(limit) : value));
    }
    // Leaves the collected fields untouched. With no fields added, the frame carries just the
    // command number between the password and ETX.
    QByteArray frame(int command, const QByteArray &password) const
    {
        return makePiritFrame(command, password, m_data);
    }

private:
    QByteArray m_data;
};

// Writes a scaled integer as a decimal with integer arithmetic alone, so no rounding can creep in.
// With two places 12345 gives "123.45", 5 gives ".05" and 0 gives ".00": no zero is put before the
// point.
QByteArray scaledText(qint64 value, int places)
{
    // The sign is taken off first and put back at the end; left in, -5 with two places would
    // become ".-5". Padding to the number of places keeps the insert position from going below
    // zero.
    QByteArray digits = QByteArray::number(value < 0 ? -value : value).rightJustified(places, '0');
    digits.insert(digits.size() - places, '.');
    return value < 0 ? QByteArray("-") + digits : digits;
}

// Field limits of the commands.
constexpr int kNameLimit = 224;
// Limits in characters, applied by Fields::text before encoding.
constexpr int kCashierLimit = 64;
constexpr int kCommentLimit = 40;

// Indexed directly by error code, 0x00 to 0x0f, so an entry's position is its code and none may be
// inserted or dropped. Every text starts with a blank because it is appended to the hex code.
const char *const kErrorTexts[] = {
    " Команда выполнена без ошибок",
    " Функция невыполнима при данном статусе ККМ",
    " В команде указан неверный номер функции",
    " Некорректный формат или параметр команды",
    " Переполнение буфера коммуникационного порта",
    " Таймаут при передаче байта информации",
    " В протоколе указан неверный пароль",
    " Ошибка контрольной суммы в команде",
    " Конец бумаги",
    " Принтер не готов",
    " Текущая смена больше 24 часов",
    " Разница во времени ККМ и указанного в команде начала работы больше 8 минут",
    " Вводимая дата более ранняя, чем дата последней фискальной операции",
    " Неверный пароль доступа к ФП",
    " Отрицательный результат",
    " Для выполнения команды необходимо закрыть смену",
};

// Carries its own code, as the codes after 0x0f have gaps that a directly indexed array would have
// to fill.
struct CodeText {
    int code;
    const char *text;
};

// Searched by code, so the order is free. A new code above kLastErrorCode also needs that limit
// raised, or piritErrorText returns before it looks here.
const CodeText kLaterErrorTexts[] = {
    {0x20, " Фатальная ошибка ККМ"},
    {0x21, " Нет свободного места в фискальной памяти ККМ"},
    {0x41, " Некорректный формат или параметр команды ЭКЛЗ"},
    {0x42, " Некорректное состояние ЭКЛЗ"},
    {0x43, " Авария ЭКЛЗ"},
    {0x44, " Авария КС в составе ЭКЛЗ"},
    {0x45, " Исчерпан временной ресурс использования ЭКЛЗ"},
    {0x46, " ЭКЛЗ переполнена"},
    {0x47, " Неверные дата или время"},
    {0x48, " Нет запрошенных данных"},
    {0x49, " Переполнение"},
    {0x4a, " Нет ответа ЭКЛЗ"},
    {0x4b, " Ошибка при обмене с ЭКЛЗ"},
    {0x51, " Нет транспортного соединения"},
    {0x52, " Исчерпан ресурс КС"},
    {0x54, " Исчерпана память хранения документов для ОФД"},
    {0x55, " Время нахождения в очереди самого старого сообщения на выдачу более 30 календарных дней"},
    {0x56, " Продолжительность смены ФН более 24 часов"},
    {0x57, " Разница более чем на 5 минут отличается от разницы, определенной по внутреннему таймеру ФН"},
    {0x60, " Неверное сообщение от ОФД"},
    {0x61, " Нет связи с ФН"},
    {0x62, " Ошибка обмена с ФН"},
    {0x63, " Слишком длинная команда для посылки в ФН"},
};

// The highest code that gets a text, 0x64. It has no entry in the tables, so it shows as the bare
// "0x64".
constexpr int kLastErrorCode = 100;

// The submode number is the index into submodes. A null entry keeps the place of a submode without
// a text.
struct ModeTexts {
    const char *name;
    QVector<const char *> submodes;
};

// Does no range check: the caller must pass 0 to 7, the eight rows below. The table is built on
// the first call and the returned reference stays valid until the program ends.
const ModeTexts &modeTexts(int mode)
{
    static const ModeTexts modes[] = {
        {"Выбор : выбор", {}},
        {"Регистрация",
         {" : Ожидание команды", " : Ввод пароля", " : Ожидание ввода секции", " : Ожидание сторно по штрих-коду",
          " : Прием платежей", " : Ожидание печати отложенного документа", " : Печать отложенного документа"}},
        {"X-отчеты", {" : Ожидание команды", " : Ввод пароля", " : Идет печать X-отчета"}},
        {"Z-отчеты",
         {" : Ожидание команды", " : Ввод пароля", " : Идет печать Z-отчета или контрольной ленты",
          " : Подтверждение гашения", " : Ввод даты с клавиатуры", " : Ожидание подтверждения общего гашения",
          " : Идет общее гашение", " : Процесс ввода положения точки"}},
        {"Программирование", {" : Ожидание команды", " : Ввод пароля"}},
        {"Доступ к ФП",
         {" : Ожидание команды", " : Ввод пароля", " : Печать отчета", " : Ввод данных",
          " : Подтверждение входа в режим"}},
        {"Доступ к ЭКЛЗ", {" : Ожидание команды", " : Идет печать отчета"}},
        {"Дополнительный",
         {nullptr, " : Идет обнуление таблиц и гашение опрегистров", " : Выполняется тестовый прогон",
          " : Режим ввода времени с клавиатуры", " : Режим тестов (технологич ККМ)", " : Ввод даты после замены ядра",
          " : Ввод времени после замены ядра", " : Начальная инициализация ККМ",
          " : Ожидание подтверждения обнуления таблиц", " : Разные накопители памяти", " : ККМ не инициализирована",
          " : ККМ заблокирована при вводе даты, меньшей даты последней записи ФП", " : Подтверждение ввода даты",
          " : Оповещение о переводе часов на летнее/зимнее время", " : Блокировка при ошибке ЭКЛЗ",
          " : Блокировка при аппаратных ошибках"}},
    };
    return modes[mode];
}

} // namespace

// XOR of all the bytes, starting from 0. A null pointer or a count of zero or less gives 0.
quint8 calcPiritXor(const char *bytes, int count)
{
    quint8 x = 0;
    for (int i = 0; bytes && i < count; ++i)
        x ^= quint8(bytes[i]);
    return x;
}

quint8 calcPiritXor(const QByteArray &bytes)
{
    return calcPiritXor(bytes.constData(), bytes.size());
}

// Builds from the middle outwards; the result reads STX, password, PACKET_ID, two hex digits of
// command, data, ETX, two hex digits of checksum. The data must already consist of fields closed
// by FS, and the password is inserted unchecked.
QByteArray makePiritFrame(int command, const QByteArray &password, const QByteArray &data)
{
    QByteArray frame = data;
    frame.prepend(hex2(command));
    frame.prepend(pirit::PACKET_ID);
    frame.prepend(password);
    frame.append(pirit::ETX);
    // Taken after ETX is appended and before STX is prepended, so the checksum covers everything
    // from the password through ETX but not STX. Moving either step changes the sum.
    frame.append(hex2(calcPiritXor(frame)));
    frame.prepend(pirit::STX);
    return frame;
}

// Blanking runs on the encoded bytes, so a GS in the text is lost as a space. Text that needs its
// GS must pass through escapePiritGs first.
QByteArray encodePiritText(const QString &text)
{
    // Looked up once and kept; Qt owns the codec, so it is not deleted here.
    static QTextCodec *const codec = QTextCodec::codecForName("IBM 866");
    return blankControls(codec->fromUnicode(text));
}

// Turns the one GS character into the three printable characters $1D, which encodePiritText leaves
// alone. A product mark would otherwise reach the register with blanks in place of its separators.
QString escapePiritGs(const QString &text)
{
    QString escaped = text;
    escaped.replace(QChar(pirit::GS), QStringLiteral("$1D"));
    return escaped;
}

// Empty for a code outside 0 to 100. A code inside the range but in neither table, such as 0x10,
// comes back as its hex form alone, so the number is still visible to the reader.
QString piritErrorText(int code)
{
    if (code < 0 || code > kLastErrorCode)
        return QString();
    QString text = QStringLiteral("0x%1").arg(code, 2, 16, QLatin1Char('0'));
    if (code < int(sizeof kErrorTexts / sizeof kErrorTexts[0]))
        return text + QString::fromUtf8(kErrorTexts[code]);
    for (const CodeText &entry : kLaterErrorTexts) {
        if (entry.code == code)
            return text + QString::fromUtf8(entry.text);
    }
    return text;
}

// The low four bits are the mode and the next four the submode: 0x23 is mode 3, submode 2, a Z
// report being printed. Higher bits are ignored.
QString piritModeText(int value)
{
    const int mode = value & 0x0F;
    const int submode = (value >> 4) & 0x0F;
    // Guards modeTexts, which indexes its eight rows unchecked; four bits could reach 15.
    if (value < 0 || mode > 7)
        return QString();
    const ModeTexts &texts = modeTexts(mode);
    QString text = QString::fromUtf8(texts.name);
    // Mode 0 has its full text in the name. An unknown or null submode leaves the mode name alone,
    // as for 0x07.
    if (mode != 0 && submode < texts.submodes.size() && texts.submodes.at(submode))
        text += QString::fromUtf8(texts.submodes.at(submode));
    return text;
}

// The amount's integer value is taken as hundredths: 9990 goes out as "99.90".
QByteArray piritMoneyText(const CashCurrency &amount)
{
    return scaledText(amount.value(), 2);
}

// The quantity's integer value is taken as thousandths: 1500 goes out as "1.500".
QByteArray piritQuantityText(const CashQuantity &quantity)
{
    return scaledText(quantity.value(), 3);
}

// Types 2, 3 and 4 become "1", "2" and "3"; every other type, known or not, goes out as "10".
QByteArray piritTaxNumber(int vatType)
{
    const int mapped = (vatType == 2 || vatType == 3 || vatType == 4) ? vatType : 11;
    return mapped > 1 ? number(mapped - 1) : QByteArray("0");
}

// Writes the group code as two bytes and the GTIN as six, each byte as $ and two hex digits, then
// the serial unchanged. Group 0x0102 with GTIN 255 gives $01$02$00$00$00$00$00$ff. A GTIN that is
// empty, not a number or zero is left out, so just the group bytes precede the serial.
QString piritProductCode(quint16 groupCode, const QString &gtin, const QString &serial)
{
    QString digits = QStringLiteral("%1").arg(groupCode, 4, 16, QLatin1Char('0'));
    bool ok = false;
    const qulonglong g = gtin.toULongLong(&ok);
    // Twelve hex digits hold any 14-digit GTIN, and the padding keeps the length even, which the
    // pairing loop below relies on.
    if (ok && g != 0)
        digits += QStringLiteral("%1").arg(g, 12, 16, QLatin1Char('0'));
    QString code;
    for (int i = 0; i < digits.size(); i += 2)
        code += QLatin1Char('$') + digits.mid(i, 2);
    return code + serial;
}

QByteArray piritStatusRequest(const QByteArray &password)
{
    return Fields().frame(PIRIT_STATUS, password);
}

QByteArray piritRegisterRequest(const QByteArray &password, int registerNumber)
{
    return Fields().add(number(registerNumber)).frame(PIRIT_REGISTER, password);
}

QByteArray piritDeviceInfoRequest(const QByteArray &password, int infoNumber)
{
    return Fields().add(number(infoNumber)).frame(PIRIT_DEVICE_INFO, password);
}

QByteArray piritReceiptDataRequest(const QByteArray &password)
{
    return Fields().add("1").frame(PIRIT_RECEIPT_DATA, password);
}

// Date and time come from one QDateTime, so they cannot straddle midnight. 5 March 2024, 09:07:00
// gives the fields "050324" and "090700".
QByteArray piritBeginWork(const QByteArray &password, const QDateTime &now)
{
    return Fields()
        .add(ascii(now.date().toString(QStringLiteral("ddMMyy"))))
        .add(ascii(now.time().toString(QStringLiteral("hhmmss"))))
        .frame(PIRIT_BEGIN_WORK, password);
}

QByteArray piritReadDateTime(const QByteArray &password)
{
    return Fields().frame(PIRIT_READ_DATE_TIME, password);
}

QByteArray piritSetDateTime(const QByteArray &password, const QDate &date, const QTime &time)
{
    return Fields()
        .add(ascii(date.toString(QStringLiteral("ddMMyy"))))
        .add(ascii(time.toString(QStringLiteral("hhmmss"))))
        .frame(PIRIT_SET_DATE_TIME, password);
}

QByteArray piritXReport(const QByteArray &password, const QString &cashier)
{
    return Fields().text(cashier, kCashierLimit).frame(PIRIT_X_REPORT, password);
}

QByteArray piritZReport(const QByteArray &password, const QString &cashier)
{
    return Fields().text(cashier, kCashierLimit).add("0").frame(PIRIT_Z_REPORT, password);
}

QByteArray piritOpenShift(const QByteArray &password, const QString &cashier)
{
    return Fields().text(cashier).frame(PIRIT_OPEN_SHIFT, password);
}

// Shares its command with piritIndustryRequisite. The code takes field 1 and thirteen empty fields
// follow, fourteen in all.
QByteArray piritIdentificationCode(const QByteArray &password, quint16 groupCode, const QString &gtin,
                                   const QString &serial)
{
    return Fields().text(piritProductCode(groupCode, gtin, serial)).empty(13).frame(PIRIT_ITEM_REQUISITE, password);
}

// Skips the fourteen fields that piritIdentificationCode fills or leaves empty, so its own four
// values land on fields 15 to 18.
QByteArray piritIndustryRequisite(const QByteArray &password, const QString &value)
{
    return Fields()
        .empty(14)
        .add("030")
        .add("21112023")
        .add("1944")
        .text(value)
        .frame(PIRIT_ITEM_REQUISITE, password);
}

QByteArray piritOpenDocument(const QByteArray &password, int documentType, const QString &cashier)
{
    return Fields()
        .add(number(documentType))
        .add("1")
        .text(cashier, kCashierLimit)
        .add("0")
        .frame(PIRIT_OPEN_DOCUMENT, password);
}

// The field's sense is the reverse of the argument: cutting sends "0", not cutting sends "1".
QByteArray piritCloseDocument(const QByteArray &password, bool cut)
{
    return Fields().add(cut ? "0" : "1").frame(PIRIT_CLOSE_DOCUMENT, password);
}

QByteArray piritCloseDocument(const QByteArray &password, bool cut, const QString &buyerAddress)
{
    return Fields().add(cut ? "0" : "1").text(buyerAddress).frame(PIRIT_CLOSE_DOCUMENT, password);
}

QByteArray piritCancelDocument(const QByteArray &password)
{
    return Fields().frame(PIRIT_CANCEL_DOCUMENT, password);
}

// A service document has its own line command, with the text ahead of the attribute. Any other
// type uses the fiscal line command, where the text comes last and gets a blank on both sides. The
// type must therefore be that of the document open now.
static QByteArray printLine(const QByteArray &password, int openDocumentType, const QString &text, const char *attribute)
{
    if (openDocumentType == PDT_SERVICE)
        return Fields().text(text).add(attribute).frame(PIRIT_SERVICE_LINE, password);
    return Fields()
        .add("0")
        .add(attribute)
        .text(QLatin1Char(' ') + text + QLatin1Char(' '))
        .frame(PIRIT_FISCAL_LINE, password);
}

QByteArray piritPrintLine(const QByteArray &password, int openDocumentType, const QString &text)
{
    return printLine(password, openDocumentType, text, "0");
}

QByteArray piritPrintBoldLine(const QByteArray &password, int openDocumentType, const QString &text)
{
    return printLine(password, openDocumentType, text, "48");
}

// The digits are sent as given; neither their count nor the check digit is tested here.
QByteArray piritEan13(const QByteArray &password, const QString &digits)
{
    return Fields().add("2").add("3").add("25").add("2").add(ascii(digits)).frame(PIRIT_BARCODE, password);
}

QByteArray piritQrCode(const QByteArray &password, int moduleSize, const QString &data)
{
    return Fields().add("0").add(number(moduleSize)).add("30").add("8").text(data).frame(PIRIT_BARCODE, password);
}

// Twelve positional fields; the empty ones keep price, tax and section in place.
QByteArray piritAddItem(const QByteArray &password, const QString &name, const CashQuantity &quantity,
                        const CashCurrency &price, int vatType, int section, int kind)
{
    return Fields()
        .text(name, kNameLimit)
        .empty()
        .add(piritQuantityText(quantity))
        .add(piritMoneyText(price))
        .add(piritTaxNumber(vatType))
        .empty()
        .add(number(section))
        .add("0")
        .empty()
        .add("0")
        .add("4")
        .add(number(kind))
        .frame(PIRIT_ADD_ITEM, password);
}

// The first seven fields match those of piritAddItem, and the frame stops after the section.
QByteArray piritItemStorno(const QByteArray &password, const QString &name, const CashQuantity &quantity,
                           const CashCurrency &price, int vatType, int section)
{
    return Fields()
        .text(name, kNameLimit)
        .empty()
        .add(piritQuantityText(quantity))
        .add(piritMoneyText(price))
        .add(piritTaxNumber(vatType))
        .empty()
        .add(number(section))
        .frame(PIRIT_ITEM_STORNO, password);
}

QByteArray piritSubtotal(const QByteArray &password)
{
    return Fields().frame(PIRIT_SUBTOTAL, password);
}

QByteArray piritReceiptDiscount(const QByteArray &password, const QString &name, const CashCurrency &amount)
{
    return Fields().add("1").text(name).add(piritMoneyText(amount)).frame(PIRIT_DISCOUNT, password);
}

QByteArray piritPayment(const QByteArray &password, int paymentType, const CashCurrency &amount)
{
    return Fields().add(number(paymentType)).add(piritMoneyText(amount)).frame(PIRIT_PAYMENT, password);
}

// A negative amount keeps its minus sign in the field.
QByteArray piritCashAmount(const QByteArray &password, const QString &comment, const CashCurrency &amount)
{
    return Fields().text(comment, kCommentLimit).add(piritMoneyText(amount)).frame(PIRIT_CASH_AMOUNT, password);
}

QByteArray piritAdditionalData(const QByteArray &password, int tag, const QString &value)
{
    return Fields().add(number(tag)).add("0").add(" ").text(value).frame(PIRIT_ADDITIONAL_DATA, password);
}

// Sixteen positional fields; the loop bounds below are field numbers counted from 1. The date is
// field 8, with fields 9 and 10 left empty after it.
QByteArray piritSyncDocument(const QByteArray &password, const QString &text, const CashCurrency &first,
                             const CashCurrency &second, const QDate &today)
{
    Fields fields;
    fields.text(text).add(piritMoneyText(first)).add(piritMoneyText(second));
    for (int i = 4; i <= 7; ++i)
        fields.add("0");
    fields.add(ascii(today.toString(QStringLiteral("ddMMyy")))).empty(2);
    for (int i = 11; i <= 16; ++i)
        fields.add("0");
    return fields.frame(PIRIT_SYNC_DOCUMENT, password);
}

QByteArray piritFnNumberRequest(const QByteArray &password)
{
    return Fields().add("1").frame(PIRIT_FN_NUMBER, password);
}

// The first field picks the operation within the shared mark command: "1" here, "2" in
// piritMarkAccept and "15" in piritItemMark. The mark is escaped before encoding, so its GS
// characters survive the blanking.
QByteArray piritMarkCheck(const QByteArray &password, const QString &mark, int plannedStatus)
{
    return Fields()
        .add("1")
        .text(escapePiritGs(mark))
        .add("0")
        .add(number(plannedStatus))
        .add("1")
        .add("0")
        .add("0")
        .frame(PIRIT_MARK, password);
}

QByteArray piritMarkAccept(const QByteArray &password, int decision)
{
    return Fields().add("2").add(number(decision)).frame(PIRIT_MARK, password);
}

QByteArray piritItemMark(const QByteArray &password, const QString &mark, int operation, int checkResult)
{
    return Fields()
        .add("15")
        .text(escapePiritGs(mark))
        .add(number(operation))
        .add("0")
        .add(number(checkResult))
        .add("0")
        .frame(PIRIT_MARK, password);
}

QByteArray piritOpenDrawer(const QByteArray &password)
{
    return Fields().frame(PIRIT_OPEN_DRAWER, password);
}

QByteArray piritBeep(const QByteArray &password)
{
    return Fields().add("2000").frame(PIRIT_BEEP, password);
}
