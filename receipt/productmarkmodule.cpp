/*
 * Holds the accepted mark patterns and the last scanned mark, and reads goods codes and prices out
 * of marks. Both pattern lists start with a built-in entry and grow through addPattern(), which
 * readMarkPatterns() feeds from the settings. Recognition joins a list into one expression at each
 * call, so a pattern added later counts from the next call on. goodsCodeFromMark() splits the mark
 * with ProductMark and remembers it. The lists and the last mark live in the one object behind
 * state().
 */
#include "receipt/productmarkmodule.h"

#include "core/configfile.h"
#include "core/logwriter.h"
#include "receipt/productmark.h"

#include <QCoreApplication>
#include <QRegExp>

namespace {

const QString kCategory = QStringLiteral("ProductMark");

// One character of the mark alphabet, as the built-in pattern writes it.
const QString kMarkClass = QStringLiteral("[A-Za-z0-9!\"%&'*+-.\\/_,:;=<>?]");

// The digit values of the encoded price, 0 to 79.
const QString kMarkAlphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                             "abcdefghijklmnopqrstuvwxyz"
                                             "0123456789"
                                             "!\"%&'*+-./_,:;=<>?");

// Built on the first call of state(). defaultTobaccoMarkPattern() reads kMarkClass, a
// namespace-scope constant, so that call must not come from another file's static initialisation,
// where the constant may not exist yet.
struct MarkState
{
    QStringList productPatterns{QStringLiteral(
        "^01(\\d{14})[\\x1D\\x21-\\x22\\x25-\\x2F\\x30-\\x39\\x3A-\\x3F\\x41-\\x5A\\x5F\\x61-\\x7A]{14,140}$")};
    QStringList tobaccoPatterns{defaultTobaccoMarkPattern()};
    QString lastMark;
};

MarkState &state()
{
    static MarkState s;
    return s;
}

void addPattern(QStringList &list, const QString &pattern, const QString &function)
{
    // Patterns are later joined with |, where a single broken one would make the whole expression
    // invalid, so each is compiled alone first.
    QRegExp re(pattern, Qt::CaseSensitive);
    if (!re.isValid()) {
        logWarning(kCategory, QStringLiteral("%1 is invalid: %2").arg(pattern, re.errorString()), function);
        return;
    }
    if (!list.contains(pattern, Qt::CaseSensitive))
        list.append(pattern);
}

} // namespace

void ProductMarkModule::addProductMarkPattern(const QString &pattern)
{
    addPattern(state().productPatterns, pattern, QStringLiteral("ProductMarkModule::addProductMarkPattern"));
}

void ProductMarkModule::addTobaccoMarkPattern(const QString &pattern)
{
    addPattern(state().tobaccoPatterns, pattern, QStringLiteral("ProductMarkModule::addTobaccoMarkPattern"));
}

QStringList ProductMarkModule::productMarkPatterns()
{
    return state().productPatterns;
}

QStringList ProductMarkModule::tobaccoMarkPatterns()
{
    return state().tobaccoPatterns;
}

qint32 ProductMarkModule::getTobaccoPrice(const QString &mark)
{
    if (!isTobaccoMark(mark))
        return 0;
    // A price written out behind 8005 wins over the encoded one: 8005012345 gives 12345.
    QRegExp explicitPrice(QStringLiteral("8005(\\d{6})"));
    if (explicitPrice.indexIn(mark) >= 0)
        return explicitPrice.cap(1).toInt();
    // Without a written price the 4 characters behind the 14 digits and the 7-character serial
    // hold it, hence offset 21.
    const QString encoded = mark.mid(21, 4);
    qint32 price = 0;
    // Base 80, most significant character first: ABgA has the digits 0, 1, 32, 0, which run
    // through 0, 1, 112 to 8960 kopecks. The largest value of four digits, 80^4 - 1 = 40959999,
    // fits in 32 bits.
    for (const QChar c : encoded)
        price = price * 80 + kMarkAlphabet.indexOf(c);
    logWarning(kCategory, QStringLiteral("Tobacco box encodedPrice: %1 price: %2").arg(encoded).arg(price),
               QStringLiteral("ProductMarkModule::getTobaccoPrice"));
    return price;
}

QString defaultTobaccoMarkPattern()
{
    // arg() fills all three %1 in one call. The lengths add up to 14 + 7 + 4 + 4 = 29 characters,
    // the length ProductMark treats as a tobacco pack.
    return QStringLiteral("\\d{14}%1{7}%1{4}%1{4}").arg(kMarkClass);
}

QString productMarkPatternExpression()
{
    // The built-in product pattern carries its own anchors, the tobacco pattern joined to it does
    // not: a user of this expression that searches instead of matching the whole text would also
    // accept longer texts.
    return state().productPatterns.join(QLatin1Char('|'));
}

QString tobaccoMarkPatternExpression()
{
    return state().tobaccoPatterns.join(QLatin1Char('|'));
}

bool isTobaccoMark(const QString &text)
{
    // The | binds weakest in an expression, so each listed pattern is one alternative, and
    // exactMatch() requires it to cover the whole text.
    QRegExp re(tobaccoMarkPatternExpression(), Qt::CaseInsensitive);
    return re.exactMatch(text);
}

QString goodsCodeFromMark(const QString &mark)
{
    QString code = ProductMark(mark).gtin;
    // 04600212345678 becomes 4600212345678. Plain barcodes and the excise marks have no GTIN: they
    // return an empty text and leave the last mark as it was.
    if (code.startsWith(QLatin1Char('0')))
        code.remove(0, 1);
    if (!code.isEmpty())
        state().lastMark = mark;
    return code;
}

const QString &lastScannedMark()
{
    // The reference follows the stored mark, so a caller that needs this value past the next scan
    // or clear has to copy it.
    return state().lastMark;
}

void clearLastScannedMark()
{
    state().lastMark.clear();
}

QMap<int, QString> markProductGroupNames()
{
    // The map is built on the first call, and its names stay in the language installed at that
    // moment. The numbers have gaps, so a group is looked up by key and may be absent.
    static const QMap<int, QString> names = [] {
        const struct
        {
            int number;
            const char *name;
        } table[] = {
            {1, QT_TRANSLATE_NOOP("ProductMarkModule", "Предметы одежды, бельё постельное, столовое, туалетное и кухонное")},
            {2, QT_TRANSLATE_NOOP("ProductMarkModule", "Обувные товары")},
            {3, QT_TRANSLATE_NOOP("ProductMarkModule", "Табачные изделия")},
            {4, QT_TRANSLATE_NOOP("ProductMarkModule", "Духи и туалетная вода")},
            {5, QT_TRANSLATE_NOOP("ProductMarkModule", "Шины и покрышки пневматические резиновые новые")},
            {6, QT_TRANSLATE_NOOP("ProductMarkModule", "Фотокамеры (кроме кинокамер), фотовспышки и лампы-вспышки")},
            {7, QT_TRANSLATE_NOOP("ProductMarkModule", "Лекарственные препараты для медицинского применения")},
            {8, QT_TRANSLATE_NOOP("ProductMarkModule", "Молочная продукция")},
            {9, QT_TRANSLATE_NOOP("ProductMarkModule", "Велосипеды и велосипедные рамы")},
            {10, QT_TRANSLATE_NOOP("ProductMarkModule", "Кресла-коляски")},
            {11, QT_TRANSLATE_NOOP("ProductMarkModule", "Вода")},
            {12, QT_TRANSLATE_NOOP("ProductMarkModule", "Альтернативная табачная продукция")},
            {13, QT_TRANSLATE_NOOP("ProductMarkModule", "Упакованная вода")},
            {14, QT_TRANSLATE_NOOP("ProductMarkModule", "Товары из натурального меха")},
            {15, QT_TRANSLATE_NOOP("ProductMarkModule", "Пиво, напитки, изготавлиемые на основе пива, слабоалкогольные напитки")},
            {16, QT_TRANSLATE_NOOP("ProductMarkModule", "Никотинсодержащая продукция")},
            {17, QT_TRANSLATE_NOOP("ProductMarkModule", "Биологически активные добавки к пище")},
            {19, QT_TRANSLATE_NOOP("ProductMarkModule", "Антисептики")},
            {20, QT_TRANSLATE_NOOP("ProductMarkModule", "Корма для животных")},
            {21, QT_TRANSLATE_NOOP("ProductMarkModule", "Морепродукты")},
            {22, QT_TRANSLATE_NOOP("ProductMarkModule", "Безалкогольное пиво")},
            {23, QT_TRANSLATE_NOOP("ProductMarkModule", "Соковая продукция и безалкогольные напитки")},
            {26, QT_TRANSLATE_NOOP("ProductMarkModule", "Ветеринарные препараты")},
            {27, QT_TRANSLATE_NOOP("ProductMarkModule", "Игры и игрушки для детей")},
            {28, QT_TRANSLATE_NOOP("ProductMarkModule", "Радиоэлектронная продукция")},
            {31, QT_TRANSLATE_NOOP("ProductMarkModule", "Титановая металлопродукция")},
            {32, QT_TRANSLATE_NOOP("ProductMarkModule", "Консервированная продукция")},
            {33, QT_TRANSLATE_NOOP("ProductMarkModule", "Растительные масла")},
            {34, QT_TRANSLATE_NOOP("ProductMarkModule", "Оптоволокно и оптоволоконная продукция")},
            {35, QT_TRANSLATE_NOOP("ProductMarkModule", "Парфюмерные и косметические средства и бытовая химия")},
            {36, QT_TRANSLATE_NOOP("ProductMarkModule", "Печатная продукция")},
            {37, QT_TRANSLATE_NOOP("ProductMarkModule", "Бакалейная продукция")},
            {38, QT_TRANSLATE_NOOP("ProductMarkModule", "Фармацевтическое сырьё, лекарственные средства")},
            {39, QT_TRANSLATE_NOOP("ProductMarkModule", "Строительные материалы")},
            {40, QT_TRANSLATE_NOOP("ProductMarkModule", "Пиротехника и огнетушащее оборудование")},
            {41, QT_TRANSLATE_NOOP("ProductMarkModule", "Отопительные приборы")},
            {42, QT_TRANSLATE_NOOP("ProductMarkModule", "Кабельно-проводниковая продукция")},
            {43, QT_TRANSLATE_NOOP("ProductMarkModule", "Моторные масла")},
        };
        QMap<int, QString> m;
        // QT_TRANSLATE_NOOP only marks the texts; translate() must name the same context to find
        // them.
        for (const auto &row : table)
            m.insert(row.number, QCoreApplication::translate("ProductMarkModule", row.name));
        return m;
    }();
    return names;
}

void readMarkPatterns(ConfigFile &config)
{
    const QString section = QStringLiteral("MARK_PATTERNS");
    // Without this the product list would refuse tobacco packs: its built-in pattern needs at
    // least 2 + 14 + 14 = 30 characters, and a pack has 29.
    ProductMarkModule::addProductMarkPattern(defaultTobaccoMarkPattern());
    for (int i = 1; i <= 10; ++i) {
        const QString product = config.getString(section, QStringLiteral("ProductPattern%1").arg(i), QString());
        if (!product.isEmpty())
            ProductMarkModule::addProductMarkPattern(product);
        const QString tobacco = config.getString(section, QStringLiteral("TobaccoPattern%1").arg(i), QString());
        if (!tobacco.isEmpty())
            ProductMarkModule::addTobaccoMarkPattern(tobacco);
    }
}
