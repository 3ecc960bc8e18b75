/*
 * Decodes the five bytes of a marking code check into readable texts. The local result is read as
 * bits, the reason, mark type and remote code as lists of codes, and the remote result as bits or,
 * under remote code 32, as an error number. markCheckResultString joins all five descriptions into
 * one text of several lines, while resultSummary looks the remote result up as a whole in a table
 * that the constructor fills. The bytes are set once at construction and the methods only read
 * them, so they can be called in any order.
 */
#include "fiscal/markcheckstatus.h"

namespace {

// Gives at least two lower-case hex digits, filled with zeros, without the 0x, which the calling
// texts supply: 10 becomes 0a and 255 becomes ff.
QString hex2(quint8 value)
{
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0'));
}

} // namespace

// The table texts are translated here, so an object keeps the language in force when it was made,
// while the other texts are translated at each call.
MarkCheckStatus::MarkCheckStatus(quint8 localMarkCheckResult, quint8 localMarkCheckReason, quint8 recognizedMarkType,
                                 quint8 remoteMarkCheckCode, quint8 remoteMarkCheckResult)
    : m_localMarkCheckResult(localMarkCheckResult),
      m_localMarkCheckReason(localMarkCheckReason),
      m_recognizedMarkType(recognizedMarkType),
      m_remoteMarkCheckCode(remoteMarkCheckCode),
      m_remoteMarkCheckResult(remoteMarkCheckResult)
{
    // The keys are whole byte values made of the bits that remoteMarkCheckResultString tests. 3 is
    // 0x01 (checked) plus 0x02 (positive), 15 adds 0x04 and 0x08 for a goods status that was
    // received and is correct, and 19 is 3 plus 0x10 for autonomous mode. A combination without a
    // row, such as 2, gets the fallback text in resultSummary.
    m_knownResults.insert(0, tr("Проверка КП КМ не выполнена, статус товара ОИСМ не проверен"));
    m_knownResults.insert(1, tr("Проверка КП КМ выполнена в ФН с отрицательным результатом, статус товара ОИСМ не проверен"));
    m_knownResults.insert(3, tr("Проверка КП КМ выполнена в ФН с положительным результатом, статус товара ОИСМ не проверен"));
    m_knownResults.insert(16, tr("Проверка КП КМ не выполнена, статус товара ОИСМ не проверен (ККТ функционирует в автономном режиме)"));
    m_knownResults.insert(17, tr("Проверка КП КМ выполнена в ФН с отрицательным результатом, статус товара ОИСМ не проверен (ККТ функционирует в автономном режиме)"));
    m_knownResults.insert(19, tr("Проверка КП КМ выполнена в ФН с положительным результатом, статус товара ОИСМ не проверен (ККТ функционирует в автономном режиме)"));
    m_knownResults.insert(5, tr("Проверка КП КМ выполнена с отрицательным результатом, статус товара ОИСМ некорректен"));
    m_knownResults.insert(7, tr("Проверка КП КМ выполнена с положительным результатом, статус товара ОИСМ некорректен"));
    m_knownResults.insert(15, tr("Проверка КП КМ выполнена с положительным результатом, статус товара ОИСМ корректен"));
}

// The two low bits are tested separately and the higher bits are ignored: 3 reads as checked and
// positive, 1 as checked and negative.
QString MarkCheckStatus::localMarkCheckResultString() const
{
    const QString checked = (m_localMarkCheckResult & 0x01)
                                ? tr("Код маркировки проверен ФН с использованием ключа проверки КП")
                                : tr("Код маркировки не может быть проверен ФН с использованием ключа проверки КП");
    const QString result = (m_localMarkCheckResult & 0x02)
                               ? tr("Результат проверки КП КМ фискальным накопителем с использованием ключа проверки КП положительный")
                               : tr(" Результат проверки КП КМ фискальным накопителем с использованием ключа проверки КП отрицательный");
    return QStringLiteral("%1: %2").arg(checked, result);
}

QString MarkCheckStatus::localMarkCheckReasonString() const
{
    // This text stays for a code outside 0 to 4. markCheckResultString prints the number beside
    // it, so an unlisted code can still be identified there.
    QString text = tr("localMarkCheckReasonString");
    switch (m_localMarkCheckReason) {
    case 0: text = tr("КМ проверен в ФН."); break;
    case 1: text = tr("КМ данного типа не подлежит проверке в ФН."); break;
    case 2: text = tr("ФН не содержит ключ проверки этого КМ."); break;
    case 3: text = tr("Проверка невозможна, так как отсутствуют индентификаторы применения GS1 91 и/или 92 или их формат неверный."); break;
    case 4: text = tr("Проверка КМ в ФН невозможна по иной причине."); break;
    default: break;
    }
    return text;
}

QString MarkCheckStatus::recognizedMarkTypeString() const
{
    // Stays in place for a type above 5, as in localMarkCheckReasonString.
    QString text = tr("recognizedMarkTypeString");
    switch (m_recognizedMarkType) {
    case 0: text = tr("Тип КМ не идентифицирован."); break;
    case 1: text = tr("Короткий код маркировки."); break;
    case 2: text = tr("Код маркировки со значением кода проверки длиной 88 символов, подлежащим проверке в ФН."); break;
    case 3: text = tr("Код маркировки со значение кода проверки длиной 44 символа, не подлежащим проверке в ФН."); break;
    case 4: text = tr("Код маркировки со значением кода проверки длиной 44 символа, подлежащим проверке в ФН."); break;
    case 5: text = tr("Код маркировки со значением кода проверки длиной 4 символа не подлежащим проверке в ФН."); break;
    default: break;
    }
    return text;
}

QString MarkCheckStatus::remoteMarkCheckCodeString() const
{
    // Only 0 and 255 have texts of their own. Other values share the general error text, including
    // 32, whose cause is told by remoteMarkCheckResultString.
    if (m_remoteMarkCheckCode == 0)
        return tr("Ошибок нет");
    if (m_remoteMarkCheckCode == 255)
        return tr("Ошибка онлайн-проверки: сервер не ответил в течение таймаута");
    return tr("Ошибка онлайн-проверки");
}

QString MarkCheckStatus::remoteMarkCheckResultString() const
{
    QString text = tr("remoteMarkCheckResult");
    const quint8 r = m_remoteMarkCheckResult;
    // Code 32 changes the meaning of the result byte from a set of bits to an error number, so
    // this branch must come before the bit tests. Result 3 means a wrong request number here, but
    // checked and positive under another code.
    if (m_remoteMarkCheckCode == 32) {
        switch (r) {
        case 1: text = tr("Неверный фискальный признак ответа"); break;
        case 2: text = tr("Неверный формат реквизиов ответа"); break;
        case 3: text = tr("Неверный номер запроса в ответе"); break;
        case 4: text = tr("Неверный номер ФН"); break;
        case 5: text = tr("Неверный CRC блока данных"); break;
        case 6: text = tr("Ошибка с кодом 6"); break;
        case 7: text = tr("Неверная длина ответа"); break;
        default: break;
        }
        return text;
    }
    // Each of the five low bits adds one line whether it is set or clear, so the text has five
    // lines for any byte. The line breaks are inside the translated strings, and a translation has
    // to keep them.
    text = (r & 0x01) ? tr("код маркировки проверен") : tr("код маркировки не был проверен ФН и (или) ОИСМ");
    text += (r & 0x02) ? tr("\nрезультат проверки КП КМ положительный")
                       : tr("\nрезультат проверки КП КМ отрицательный или код маркировки не был проверен");
    text += (r & 0x04) ? tr("\nпроверка статуса ОИСМ выполнена") : tr("\nсведения о статусе товара от ОИСМ не получены");
    text += (r & 0x08) ? tr("\nот ОИСМ получены сведения, что планируемый статус товара корректен")
                       : tr("\nот ОИСМ получены сведения, что планируемый статус товара некорректен или сведения о статусе товара от ОИСМ не получены");
    text += (r & 0x10) ? tr("\nрезультат проверки КП КМ сформирован ККТ, работающей в автономном режиме")
                       : tr("\nрезультат проверки КП КМ и статуса товара сформирован ККТ, работающей в режиме передачи данных");
    return text;
}

QString MarkCheckStatus::markCheckResultString() const
{
    // The markers are filled from the lowest number up, so the arguments must follow the order of
    // the text. A call with two strings fills both in one pass, but a later call also searches
    // text already inserted, so the descriptions must hold no %1-style marker of their own. The
    // quint8 values print as decimal numbers.
    return tr("Статус локальной проверки 0x%1: %2\nРезультат локальной проверки %3: %4\nРаспознанный тип КМ %5: %6\n"
              "Код ответа на запрос онлайн-проверки %7: %8\nРезультат онлайн-проверки 0x%9: %10\n")
        .arg(hex2(m_localMarkCheckResult), localMarkCheckResultString())
        .arg(m_localMarkCheckReason)
        .arg(localMarkCheckReasonString())
        .arg(m_recognizedMarkType)
        .arg(recognizedMarkTypeString())
        .arg(m_remoteMarkCheckCode)
        .arg(remoteMarkCheckCodeString())
        .arg(hex2(m_remoteMarkCheckResult), remoteMarkCheckResultString());
}

QString MarkCheckStatus::resultSummary() const
{
    // The end test tells a missing row from a stored one, so an unknown byte gets a text of its
    // own and is still shown in hex.
    const auto it = m_knownResults.constFind(m_remoteMarkCheckResult);
    const QString text = it == m_knownResults.constEnd() ? tr("Нераспознанный результат проверки сведений о товаре")
                                                         : it.value();
    return tr("Результат проверки сведений о товаре:\n0x%1 - %2").arg(hex2(m_remoteMarkCheckResult), text);
}
