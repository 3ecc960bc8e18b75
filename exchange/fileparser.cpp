/*
 * Reads binary exchange files into pending objects that are later handed to live stores. parseFile
 * picks a reader by data type; readBaseData also passes the discount section to readDiscounts,
 * which builds objects with createDiscount and fills them through readKindPart. Results wait in
 * slots guarded by m_mutex until an activate method applies them to a target and empties the slot,
 * so parsing has to come before activation. Configuration has no slot: its reader replaces the
 * settings file directly. Running out of data shows in the stream status, and a failed read clears
 * the slots of its data type.
 */
#include "exchange/fileparser.h"

#include <algorithm>
#include <iterator>

#include "core/authcodetable.h"
#include "core/dataactivationqueue.h"
#include "core/durablefile.h"
#include "core/logwriter.h"
#include "core/percent.h"
#include "discount/advertisementdiscount.h"
#include "discount/barcodebonusconsumerdiscount.h"
#include "discount/barcodebonusproducerdiscount.h"
#include "discount/barcodeconsumerexdiscount.h"
#include "discount/barcodeproducerdiscount.h"
#include "discount/discount.h"
#include "discount/expiredgoodsdiscount.h"
#include "discount/freepricediscount.h"
#include "discount/manzanadiscount.h"
#include "discount/messagediscount.h"
#include "discount/productfixeddiscount.h"
#include "discount/productfixedexdiscount.h"
#include "discount/productmultidiscount.h"
#include "discount/productsetdiscount.h"
#include "discount/recrounddiscount.h"
#include "discount/rectotaldiscount.h"
#include "discount/roulettediscount.h"
#include "discount/socialgoodsdiscount.h"
#include "discount/wholeamountdiscount.h"
#include "exchange/datafilestream.h"
#include "receipt/discountengine.h"
#include "receipt/favoritesstore.h"
#include "receipt/goodscatalogue.h"
#include "receipt/picturestore.h"
#include "receipt/salerestrictionstore.h"

#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QTextCodec>
#include <QTextStream>

namespace {

const QString kCategory = QStringLiteral("FileParser::FileParser");
// Both names are relative, so QFile and QFileInfo resolve them against the working directory of
// the process.
const QString kConfigurationFile = QStringLiteral("remote.ini");
const QString kUpdaterFile = QStringLiteral("updater.dat");

// The goods base data version word: all ones in bits 24-31, the major in
// bits 16-23, the minor in bits 0-15. Older files had no word at all.
constexpr quint32 kVersionMarker = 0xFF000000u;

// Numbers of the stream checks, named in the log when one fails.
enum ParseCheck {
    CheckPriceEntry = 477,
    CheckBarcodeEntry = 540,
    CheckGoodsBarcodes = 551,
    CheckRestrictionRule = 918,
    CheckCategoryCodes = 972,
    CheckFavouritesEntry = 999,
    CheckBaseDataEnd = 1012,
    CheckDiscountHeader = 1290,
    CheckRightsGroup = 1052,
    CheckUser = 1088,
    CheckPicture = 1131,
};

// A VAT field of -1 means that the goods carry no VAT, which is not the same as a rate of 0.
constexpr qint32 kNoVat = -1;
constexpr int kPersonalNumberLength = 12;

void logOpenFailure(const QFile &file, const QString &source)
{
    logMessage(kCategory, LOG_ERRR,
               QStringLiteral("Не удалось открыть файл '%1': (%2) %3")
                   .arg(file.fileName())
                   .arg(int(file.error()))
                   .arg(file.errorString()),
               source);
}

TimeRule readTimeRule(DataFileStream &in)
{
    // The fields are read into locals first because C++ does not fix the order in which call
    // arguments are evaluated; reads placed inside the constructor call could take the bytes in
    // the wrong order. The stream status is not tested here, so callers test it before they use
    // the rule.
    const quint8 startFlags = in.readUInt8();
    const quint16 startYear = quint16(in.readInt16());
    const quint8 startMonth = in.readUInt8();
    const quint8 startDay = in.readUInt8();
    const quint8 startHour = in.readUInt8();
    const quint8 startMinute = in.readUInt8();
    const quint8 endFlags = in.readUInt8();
    const quint16 endYear = quint16(in.readInt16());
    const quint8 endMonth = in.readUInt8();
    const quint8 endDay = in.readUInt8();
    const quint8 endHour = in.readUInt8();
    const quint8 endMinute = in.readUInt8();
    const quint8 weekDays = in.readUInt8();
    return TimeRule(startFlags, startYear, startMonth, startDay, startHour, startMinute, endFlags, endYear, endMonth,
                    endDay, endHour, endMinute, weekDays);
}

// Fewest bytes an entry of each list of the discount section takes (an
// empty string is its zero byte).
enum EntryBytes {
    // Type 2, extended 1, id 4, empty name 1, order 4, loyalty flag 1 and time rule count 4 make
    // 17. The part that depends on the kind is left out, since some kinds have none. These are
    // lower bounds: one set too high would reject valid files.
    DiscountRecordBytes = 17,
    // Start and end take 7 bytes each (flags 1, year 2, month, day, hour and minute 1 each), and
    // the week days add 1.
    TimeRuleBytes = 15,
    CodeValueBytes = 5,
    CodeBytes = 1,
    GroupBytes = 4,
    // An empty code list is its 4-byte count, followed by a 4-byte percent.
    PercentGroupBytes = 8,
    TotalStepBytes = 10,
    RoundStepBytes = 6,
    // The 4-byte item count, then the mode byte and the 4-byte value that modeValueStep reads.
    GoodsSetBytes = 9,
    AdvertGroupBytes = 9,
    FreePriceLimitBytes = 9,
    // Threshold 4, comparison 1, two empty strings 1 each and the coupon count 4.
    MessageStepBytes = 11,
};

// A count is only a claim of the file: one that the bytes left cannot hold
// marks the stream corrupt before anything is read or reserved for it.
quint32 boundedCount(DataFileStream &in, int entryBytes)
{
    const quint32 count = in.readCount();
    // The product is taken in 64 bits, because a 32-bit one could wrap and let a huge count
    // through. With 1200 bytes left, a count of 100 time rules needs 1500 and is refused, while 80
    // needs exactly 1200 and passes. A refused count comes back as 0, so callers tell it from an
    // empty list by the stream status.
    if (in.isOk() && qint64(count) * entryBytes > in.bytesLeft()) {
        in.setStatus(DataFileStream::ReadCorruptData);
        return 0;
    }
    return in.isOk() ? count : 0;
}

discount::StepData modeValueStep(DataFileStream &in)
{
    // Takes 5 bytes, mode before value. The status is left to the caller, which has to test it
    // before using the step.
    const qint8 mode = in.readInt8();
    const qint32 value = in.readInt32();
    discount::StepData step;
    step.setModeValue(mode, value);
    return step;
}

} // namespace

FileParser::FileParser(QObject *parent)
    : QObject(parent)
{
    setObjectName(kCategory);
}

FileParser::~FileParser() = default;

// Returns true when the data is pending (or, for configuration, written to disk). An empty name or
// a file that does not open returns false before dropPending is reached, so data pending from an
// earlier call stays in place.
bool FileParser::parseFile(const QString &filename, int dataType)
{
    const QString source = QStringLiteral("FileParser::parseFile");
    logMessage(kCategory, LOG_DEBG, QStringLiteral("enter"), source);
    {
        QMutexLocker lock(&m_mutex);
        // Data held by holdBaseData or holdAuthData takes precedence over the file, which is then
        // not even opened, so the name may be empty. The move empties the ready slot, so the next
        // call for this type reads the file again. For goods this fills m_goods and leaves the
        // discount, restriction, script and favourites slots as they were.
        if (dataType == ExchangeGoods && m_readyGoods) {
            m_goods = std::move(m_readyGoods);
            return true;
        }
        if (dataType == ExchangeUsers && m_readyUsers) {
            m_users = std::move(m_readyUsers);
            return true;
        }
    }
    if (filename.isEmpty())
        return false;
    QFile file(filename);
    if (!file.open(QIODevice::ReadOnly)) {
        logOpenFailure(file, source);
        return false;
    }
    // The whole file is read from memory: mapped where the system allows,
    // else read at once.
    QByteArray bytes;
    qint64 length = file.size();
    // An empty file is not mapped and takes the readAll path below, as does a failed mapping. The
    // mapping belongs to the file object and the fallback buffer to bytes, so both have to outlive
    // the stream that reads through data.
    const char *data = length > 0 ? reinterpret_cast<const char *>(file.map(0, length)) : nullptr;
    if (!data) {
        bytes = file.readAll();
        data = bytes.constData();
        length = bytes.size();
    }
    DataFileStream in(data, length);

    // Container: header length, header (checked on download, skipped here),
    // payload size. Lengths never reach past the bytes that are there.
    const qint32 headerLength = in.readInt32();
    in.skip(headerLength);
    // The configuration and updater readers take this many bytes as one block. The other readers
    // find their end through the counts inside the payload and ignore it.
    const qint32 payloadSize = in.readInt32();

    bool result = false;
    switch (dataType) {
    case ExchangeGoods:
        result = readBaseData(in);
        break;
    case ExchangeUsers:
        result = readAuthData(in);
        break;
    case ExchangePictures:
        result = readPicturesData(in);
        break;
    case ExchangeConfiguration:
        result = readConfiguration(in, payloadSize);
        break;
    case ExchangeUpdate:
        result = readUpdater(in, payloadSize);
        break;
    default:
        logMessage(kCategory, LOG_WARN, QStringLiteral("Неизвестный тип данных (%1).").arg(dataType), source);
        break;
    }
    // The status is tested once more because a reader can return true on a broken stream: if the
    // user count itself is cut off, the loop in readAuthData does not run and the method still
    // ends with true.
    result = result && in.isOk();
    file.close();
    if (!result)
        dropPending(dataType);
    return result;
}

void FileParser::dropPending(int dataType)
{
    // What a failed read left half filled must never reach a live store,
    // whoever asks for an activation afterwards.
    QMutexLocker lock(&m_mutex);
    switch (dataType) {
    // One goods file fills these five slots together, so they are dropped together.
    case ExchangeGoods:
        m_goods.reset();
        m_discounts.reset();
        m_restrictions.reset();
        m_script.reset();
        m_favorites.reset();
        break;
    case ExchangeUsers:
        m_users.reset();
        break;
    case ExchangePictures:
        m_pictures.reset();
        break;
    case ExchangeUpdate:
        m_updaterPath.reset();
        break;
    // Configuration ends up here, since its reader keeps nothing pending.
    default:
        break;
    }
}

// Returns false in every case, so that a reader can log and leave in one return statement.
bool FileParser::parseFailed(const QString &reader, int check) const
{
    logMessage(kCategory, LOG_ERRR, QStringLiteral("Ошибка разбора бинарных данных."),
               QStringLiteral("%1(line %2)").arg(reader).arg(check));
    return false;
}

// Fills the five goods slots in the order of the file: version, goods with prices and barcodes,
// discounts, restrictions, categories, script, favourites. The sections carry no tags, so a field
// added or left out here shifts everything after it. The mutex is held for the whole read, which
// makes an activation on another thread wait.
bool FileParser::readBaseData(DataFileStream &in)
{
    const QString source = QStringLiteral("FileParser::readBaseData");
    logMessage(kCategory, LOG_DEBG, QStringLiteral("Enter"), source);
    QMutexLocker lock(&m_mutex);
    // Fresh objects replace whatever an earlier parse left unactivated, so two files are not
    // mixed.
    m_goods = std::make_unique<GoodsCatalogue>();
    m_discounts = std::make_unique<discount::Discount>(nullptr);
    m_restrictions = std::make_unique<SaleRestrictionStore>();
    m_script = std::make_unique<QString>();
    m_favorites = std::make_unique<FavoritesStore>();

    // The version word has the width of a count. In a file without one, this position holds a
    // smaller number, and the log then shows "<1.2" since there is no version to print.
    const quint32 version = in.readCount();
    if (version < kVersionMarker) {
        logMessage(kCategory, LOG_WARN,
                   QStringLiteral("Некорректная версия формата - '%1'. Ожидается версия '%2.%3'")
                       .arg(QStringLiteral("<1.2"))
                       .arg(baseDataMajorVersion())
                       .arg(baseDataMinorVersion()),
                   source);
        return false;
    }
    // The word 0xFF010002 gives major 1 and minor 2. Both parts have to match exactly; a file with
    // a higher minor is refused as well, because the layout read below belongs to one version.
    const quint32 major = (version >> 16) & 0xFF;
    const quint32 minor = version & 0xFFFF;
    if (major != baseDataMajorVersion() || minor != baseDataMinorVersion()) {
        logMessage(kCategory, LOG_WARN,
                   QStringLiteral("Некорректная версия формата - '%1.%2'. Ожидается версия '%3.%4'")
                       .arg(major)
                       .arg(minor)
                       .arg(baseDataMajorVersion())
                       .arg(baseDataMinorVersion()),
                   source);
        return false;
    }

    // Every count loop stops once the data has run out: a count is only a
    // claim of the file, and the next check reports where it was cut.
    const quint32 goodsCount = in.readCount();
    for (quint32 g = 0; g < goodsCount && in.isOk(); ++g) {
        const QString code = in.readString();
        const QString name = in.readString();
        const quint8 itemKind = in.readUInt8();
        QMap<qint32, PriceVariant> prices;
        const quint32 priceCount = in.readCount();
        for (quint32 p = 0; p < priceCount && in.isOk(); ++p) {
            PriceVariant variant;
            variant.price = CashCurrency(in.readInt32());
            variant.minimumPrice = CashCurrency(in.readInt32());
            variant.shownPrice = CashCurrency(in.readInt32());
            // The key is the position in the list, so three prices get the keys 0, 1 and 2. An
            // entry cut off by the end of the data may be inserted before the check below, but the
            // map then goes no further, as the method returns.
            prices.insert(qint32(p), variant);
            if (!in.isOk())
                return parseFailed(source, CheckPriceEntry);
        }
        // Going through quint16 keeps the upper half clear: stored flags of 0x8000 become
        // 0x00008000, where a direct widening would give 0xFFFF8000 and set sixteen more bits.
        qint32 flags = qint32(quint16(in.readInt16()));
        const qint32 attributeNumber = in.readInt32();
        const QString attributeText = in.readString();
        const qint32 vat = in.readInt32();
        // This field and the next are not used, but their six bytes have to be consumed to reach
        // the barcode count.
        in.readInt32();
        in.readInt16();
        PerCent vatRate;
        // The marker becomes a flag and the rate keeps its default value, so -1 is not taken for a
        // percentage. A stored 0 goes to the other branch and stays a real rate without the flag.
        if (vat == kNoVat)
            flags |= GoodsRecord::NoVat;
        else
            vatRate = PerCent(vat);
        ProductMatch match;
        match.goods = GoodsRecord(code, name, prices, vatRate, flags, attributeNumber, attributeText);
        match.goods.setProductType(itemKind);
        match.quantity = CashQuantity(1000);
        // The goods are added before their barcodes, which refer to them by the same code.
        m_goods->addProduct(match);

        const quint32 barcodeCount = in.readCount();
        for (quint32 b = 0; b < barcodeCount && in.isOk(); ++b) {
            const QString barcode = in.readString();
            const qint32 factor = in.readInt32();
            const bool markRequired = in.readInt8() != 0;
            // The entry is added before the status is tested. A cut entry can therefore reach the
            // pending catalogue, and it is the failed return that makes parseFile drop it.
            m_goods->addBarcode(code, barcode, factor, markRequired);
            if (!in.isOk())
                return parseFailed(source, CheckBarcodeEntry);
        }
        // Catches a goods record cut in its own fields or in the barcode count, where the loop
        // above does not run and its inner check is not reached.
        if (!in.isOk())
            return parseFailed(source, CheckGoodsBarcodes);
    }

    // The mutex stays locked during this call, and readDiscounts takes no lock itself. It also
    // logs its own failure, so nothing is logged here.
    if (!readDiscounts(in, *m_discounts))
        return false;

    const quint32 restrictionCount = in.readCount();
    for (quint32 r = 0; r < restrictionCount && in.isOk(); ++r) {
        SaleRestriction restriction;
        const quint8 group = in.readUInt8();
        const QString text = in.readString();
        const qint8 level = in.readInt8();
        restriction.setup(group, text, level);
        const quint32 ruleCount = in.readCount();
        for (quint32 t = 0; t < ruleCount && in.isOk(); ++t) {
            const TimeRule rule = readTimeRule(in);
            if (!in.isOk())
                return parseFailed(source, CheckRestrictionRule);
            // Reached after the status test, so a rule made of missing bytes is not added.
            restriction.addTimeRule(rule);
        }
        m_restrictions->add(restriction);
    }

    const quint32 categoryCount = in.readCount();
    for (quint32 c = 0; c < categoryCount && in.isOk(); ++c) {
        const QString identifier = in.readString();
        const QString caption = in.readString();
        GoodsCategory category(identifier, caption);
        const quint32 codeCount = in.readCount();
        for (quint32 k = 0; k < codeCount && in.isOk(); ++k)
            category.addCode(in.readString());
        // One test after the loop is enough, because the category is a local object until
        // addCategory. It covers the identifier, caption and count too.
        if (!in.isOk())
            return parseFailed(source, CheckCategoryCodes);
        m_goods->addCategory(category);
    }

    m_script->append(in.readString());

    const quint32 favouritesCount = in.readCount();
    for (quint32 f = 0; f < favouritesCount && in.isOk(); ++f) {
        const quint8 group = in.readUInt8();
        const QString code = in.readString();
        if (!in.isOk())
            return parseFailed(source, CheckFavouritesEntry);
        m_favorites->addCode(group, code);
    }

    // Covers what has no check of its own: the restriction, category and favourites counts, the
    // script text, and the header of the last restriction. Without it a file cut at one of these
    // would be reported without a check number.
    if (!in.isOk())
        return parseFailed(source, CheckBaseDataEnd);
    return true;
}

// Reads the rights groups and then the users, who refer to a group by its number. A failure inside
// an entry is logged here; a count that cannot be read is noticed by parseFile through the stream
// status.
bool FileParser::readAuthData(DataFileStream &in)
{
    const QString source = QStringLiteral("FileParser::readAuthData");
    logMessage(kCategory, LOG_DEBG, QStringLiteral("Enter"), source);
    QMutexLocker lock(&m_mutex);
    m_users = std::make_unique<AuthCodeTable>();
    const quint32 groupCount = in.readCount();
    for (quint32 g = 0; g < groupCount && in.isOk(); ++g) {
        const qint32 id = in.readInt32();
        const QString title = in.readString();
        const qint32 rights = in.readInt32();
        // simplified() trims the title and turns inner runs of white space into one space, so "
        // Senior   cashier " is stored as "Senior cashier".
        m_users->addRights(id, title.simplified(), rights);
        if (!in.isOk())
            return parseFailed(source, CheckRightsGroup);
    }
    const quint32 userCount = in.readCount();
    for (quint32 u = 0; u < userCount && in.isOk(); ++u) {
        const QString name = in.readString();
        const qint32 group = in.readInt32();
        const QString code = in.readString();
        const QString secondCode = in.readString();
        // Gives a number of exactly 12 characters: "12345" becomes "000000012345" and an empty
        // string becomes twelve zeros. The last argument turns on truncation, which keeps the
        // first 12 characters of a longer string.
        const QString personalNumber =
            in.readString().rightJustified(kPersonalNumberLength, QLatin1Char('0'), true);
        m_users->addUser(name, code, secondCode, group, personalNumber);
        if (!in.isOk())
            return parseFailed(source, CheckUser);
    }
    return true;
}

bool FileParser::readPicturesData(DataFileStream &in)
{
    const QString source = QStringLiteral("FileParser::readPicturesData");
    logMessage(kCategory, LOG_DEBG, QStringLiteral("Enter"), source);
    QMutexLocker lock(&m_mutex);
    m_pictures = std::make_unique<PictureStore>();
    const quint32 count = in.readCount();
    for (quint32 i = 0; i < count && in.isOk(); ++i) {
        const QString name = in.readString();
        const qint32 size = in.readInt32();
        // A size beyond the bytes left allocates nothing.
        const QByteArray bytes = in.readBytes(size);
        // Tested before the picture is stored, so a name whose bytes are cut off does not enter
        // the store.
        if (!in.isOk())
            return parseFailed(source, CheckPicture);
        m_pictures->setPicture(name, bytes);
    }
    return true;
}

// Takes effect at once: on success the settings file on disk has been replaced, and there is no
// activation step to follow. The mutex also keeps two calls on this object from writing the file
// at the same time.
bool FileParser::readConfiguration(DataFileStream &in, qint32 payloadSize)
{
    const QString source = QStringLiteral("FileParser::readConfiguration");
    logMessage(kCategory, LOG_DEBG, QStringLiteral("Enter"), source);
    QMutexLocker lock(&m_mutex);
    const QByteArray bytes = in.readBytes(payloadSize);
    if (!in.isOk()) {
        logMessage(kCategory, LOG_ERRR, QStringLiteral("Ошибка чтения данных."), source);
        return false;
    }
    // The payload is UTF-8 but the file is written in Windows-1251, so the sizes differ: a
    // Cyrillic letter takes two bytes in the payload and one in the file. For that reason
    // payloadSize cannot be compared with the size of the result.
    const QString text = QString::fromUtf8(bytes);
    // Written aside and renamed over the old file, so a failure leaves the
    // old settings whole. The file may hold secrets: owner only.
    if (QFileInfo::exists(kConfigurationFile))
        QFile::setPermissions(kConfigurationFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Set by the writer callback. If it is still false after replaceFile, the callback did not
    // run, which is reported as a failure to open; a failure after that is reported as a failure
    // to write.
    bool opened = false;
    bool written = false;
    QString error;
    const bool replaced = DurableFile::replaceFile(
        kConfigurationFile,
        [&](QIODevice &device) {
            opened = true;
            QTextStream out(&device);
            out.setCodec(QTextCodec::codecForName("Windows-1251"));
            out << text;
            // QTextStream buffers its output, so a device error may not show until the flush.
            // Reading the status before it could report success for text not yet written.
            out.flush();
            written = out.status() == QTextStream::Ok;
            return written;
        },
        &error);
    if (!opened) {
        logMessage(kCategory, LOG_ERRR,
                   QStringLiteral("Не удалось открыть файл '%1': (%2) %3")
                       .arg(kConfigurationFile)
                       .arg(int(QFileDevice::OpenError))
                       .arg(error),
                   source);
        return false;
    }
    if (!replaced) {
        logMessage(kCategory, LOG_ERRR, QStringLiteral("Ошибка выгрузки данных в файл настроек."), source);
        logMessage(kCategory, LOG_DEBG, error, source);
        return false;
    }
    // The file now under this name is the new one that was renamed into place, not the one
    // restricted above, so the permissions are set again.
    QFile::setPermissions(kConfigurationFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

// Writes the payload byte for byte and leaves the absolute path of the file for activateUpdater.
// The path is filled in after the replacement has succeeded; until then the slot holds an empty
// string, which parseFile drops on failure.
bool FileParser::readUpdater(DataFileStream &in, qint32 payloadSize)
{
    const QString source = QStringLiteral("FileParser::readUpdater");
    logMessage(kCategory, LOG_DEBG, QStringLiteral("Enter"), source);
    QMutexLocker lock(&m_mutex);
    m_updaterPath = std::make_unique<QString>();
    const QByteArray bytes = in.readBytes(payloadSize);
    if (!in.isOk()) {
        logMessage(kCategory, LOG_ERRR, QStringLiteral("Ошибка чтения данных."), source);
        return false;
    }
    bool opened = false;
    QString error;
    // The companion service reads it.
    const bool replaced = DurableFile::replaceFile(
        kUpdaterFile,
        [&](QIODevice &device) {
            opened = true;
            // A short write counts as a failure, so a partly written file is not reported as
            // replaced.
            return device.write(bytes) == bytes.size();
        },
        &error, DurableFile::KeepShared);
    if (!opened) {
        logMessage(kCategory, LOG_ERRR,
                   QStringLiteral("Не удалось открыть файл '%1': (%2) %3")
                       .arg(kUpdaterFile)
                       .arg(int(QFileDevice::OpenError))
                       .arg(error),
                   source);
        return false;
    }
    if (!replaced) {
        logMessage(kCategory, LOG_ERRR, QStringLiteral("Ошибка выгрузки данных в файл обновления."), source);
        logMessage(kCategory, LOG_DEBG, error, source);
        return false;
    }
    *m_updaterPath = QFileInfo(kUpdaterFile).absoluteFilePath();
    return true;
}

// Takes ownership of a finished catalogue for the next parseFile call to deliver. A second call
// before that discards the first catalogue, and a null pointer leaves nothing ready, so the file
// is read as usual.
void FileParser::holdBaseData(std::unique_ptr<GoodsCatalogue> goods)
{
    QMutexLocker lock(&m_mutex);
    m_readyGoods = std::move(goods);
}

// Works like holdBaseData, with the user table delivered by the next parse of the users type.
void FileParser::holdAuthData(std::unique_ptr<AuthCodeTable> users)
{
    QMutexLocker lock(&m_mutex);
    m_readyUsers = std::move(users);
}

// Shared by the activate methods except activateDiscounts. An empty slot leaves the target
// untouched, so activating without a parse, or twice in a row, does not wipe live data. The apply
// function runs with m_mutex held and must not call back into a method that locks it; the slot is
// emptied after it returns.
template <typename Pending, typename Apply>
void FileParser::handOver(std::unique_ptr<Pending> &slot, Apply apply)
{
    QMutexLocker lock(&m_mutex);
    if (!slot)
        return;
    apply(*slot);
    slot.reset();
}

// Replaces the whole table, so users and groups absent from the new file are gone from the target
// afterwards.
void FileParser::activateAuthData(AuthCodeTable &target)
{
    handOver(m_users, [&target](const AuthCodeTable &pending) { target = pending; });
}

void FileParser::activateGoods(GoodsCatalogue &target)
{
    handOver(m_goods, [&target](const GoodsCatalogue &pending) { target.assignFrom(pending); });
}

// Does not go through handOver, because the target type has to be checked first and two values are
// passed on. With nothing pending, the engine keeps its list and its limit.
void FileParser::activateDiscounts(DiscountEngine &target)
{
    auto *engine = dynamic_cast<discount::Discount *>(&target);
    if (!engine) {
        // Only the discount engine takes the list; the slot stays for it.
        logMessage(kCategory, LOG_WARN, QStringLiteral("the receipt has no discount engine to take the discounts"),
                   QStringLiteral("FileParser::activateDiscounts"));
        return;
    }
    QMutexLocker lock(&m_mutex);
    if (!m_discounts)
        return;
    // The limit comes from the same file as the list, so both are passed on under one lock and a
    // parse cannot change the slot between them.
    engine->setMaxPercent(m_discounts->maxPercent());
    engine->setDiscounts(*m_discounts);
    m_discounts.reset();
}

QString FileParser::readString(DataFileStream &in)
{
    return in.readString();
}

// Returns a new object owned by the caller, or null for a type not listed. The class made here has
// to agree with the readers that readKindPart picks for the same type and extended flag, since
// several of them use static_cast and rely on that pairing.
discount::AbstractDiscount *FileParser::createDiscount(int type, int extended)
{
    using namespace discount;
    switch (type) {
    case ProductFixedType:
        // The two branches have different pointer types, and the cast gives the conditional
        // expression their common base type. Extended fixed discounts hold percent groups, plain
        // ones hold entries per goods code.
        return extended ? static_cast<AbstractDiscount *>(new ProductFixedExDiscount) : new ProductFixedDiscount;
    case ProductMultiType:
        return new ProductMultiDiscount;
    case RecTotalType:
        return new RecTotalDiscount;
    case BarcodeProducerType:
        return new BarcodeProducerDiscount;
    case BarcodeConsumerType:
        return extended ? static_cast<AbstractDiscount *>(new BarcodeConsumerExDiscount) : new BarcodeConsumerDiscount;
    case RecRoundType:
        return new RecRoundDiscount;
    case ProductSetType:
        return new ProductSetDiscount;
    case AdvertisementType:
        return new AdvertisementDiscount;
    case BarcodeBonusProducerType:
        return new BarcodeBonusProducerDiscount;
    case BarcodeBonusConsumerType:
        return new BarcodeBonusConsumerDiscount;
    case ManzanaType:
        return new ManzanaDiscount;
    case RouletteType:
        return new RouletteDiscount;
    case LoymaxType:
        return new LoymaxDiscount;
    case SupraType:
        return new SupraDiscount;
    case LoymaxDirectType:
        return new LoymaxDirectDiscount;
    case PayByPointsType:
        return new PayByPointsDiscount;
    case ManzanaPayType:
        return new ManzanaPayDiscount;
    case SocialGoodsType:
        return new SocialGoodsDiscount;
    case FreePriceType:
        return new FreePriceDiscount;
    case ExpiredGoodsType:
        return new ExpiredGoodsDiscount;
    case MessageType:
        return new MessageDiscount;
    case ManzanaIdentType:
        return new ManzanaIdentDiscount;
    default:
        return nullptr;
    }
}

// Reads the maximum percent, then the records. A record is a common header with time rules,
// followed by a part that depends on its kind. Returns false, after logging, when the stream is
// broken.
bool FileParser::readDiscounts(DataFileStream &in, discount::Discount &source)
{
    source.resetDiscounts();
    source.setMaxPercent(PerCent(in.readInt32()));
    const auto headerFailed = [] {
        logMessage(kCategory, LOG_ERRR, QStringLiteral("Ошибка разбора бинарных данных."),
                   QStringLiteral("%1(line %2)")
                       .arg(QStringLiteral("FileParser::readDiscounts"))
                       .arg(int(CheckDiscountHeader)));
        return false;
    };
    const quint32 discountCount = boundedCount(in, DiscountRecordBytes);
    // The bound is inclusive on purpose: the extra pass tests the stream after the last record and
    // then leaves. With two records r takes 0, 1 and 2, and the pass with 2 reads nothing. With
    // none, the single pass still tests the maximum percent and the count.
    for (quint32 r = 0; r <= discountCount; ++r) {
        if (!in.isOk())
            return headerFailed();
        if (r == discountCount)
            break;
        const int type = in.readInt16();
        const int extended = in.readInt8();
        const qint32 id = in.readInt32();
        const QString name = readString(in);
        const qint32 order = in.readInt32();
        const bool loyaltyLimits = in.readInt8() != 0;
        QList<TimeRule> rules;
        const quint32 timeRuleCount = boundedCount(in, TimeRuleBytes);
        for (quint32 t = 0; t < timeRuleCount && in.isOk(); ++t)
            rules.append(readTimeRule(in));
        // Tested before an object is created, so type, name and rules are known to be complete.
        // This also catches a refused time rule count, which looks like an empty list.
        if (!in.isOk())
            return headerFailed();
        // The object stays owned here until addDiscount takes it, so a record that fails midway is
        // deleted.
        std::unique_ptr<discount::AbstractDiscount> d(createDiscount(type, extended));
        if (!d)
            continue;
        // Message discounts get the fixed order -2 in place of the one in the file.
        d->setIdentity(id, name, type == discount::MessageType ? -2 : order, loyaltyLimits);
        d->setTimeRules(rules);
        // A false result comes with a broken stream, which the test at the top of the next pass
        // reports; that is why nothing is logged here.
        if (readKindPart(in, *d, type, extended))
            source.addDiscount(d.release());
    }
    return true;
}

// Picks the readers for the part after the common header and runs them in the order in which the
// blocks lie in the file. Type and extended have to be the values given to createDiscount, as the
// readers cast d to the matching class.
bool FileParser::readKindPart(DataFileStream &in, discount::AbstractDiscount &d, int type, int extended)
{
    using namespace discount;
    // Every block runs even after one failed; the record counts only when all succeeded.
    bool ok = true;
    // The reader stands to the left of && so that it is called even when ok is already false; with
    // the operands swapped, an earlier failure would skip it. The parameter is a plain function
    // pointer, so the readers passed in cannot be non-static members.
    auto run = [&](bool (*reader)(DataFileStream &, AbstractDiscount &)) { ok = reader(in, d) && ok; };
    // Kinds that carry no trigger, or only their goods codes, or nothing.
    switch (type) {
    // These kinds have no bytes after the header, so nothing may be read for them.
    case RouletteType:
    case SupraType:
        return true;
    case ManzanaType:
    case LoymaxType:
    case LoymaxDirectType:
    case PayByPointsType:
    case ManzanaPayType:
    case ManzanaIdentType:
        return readDiscountGoodsCodes(in, d);
    case SocialGoodsType:
        run(readDiscountGoodsCodes);
        run(readSocialCodes);
        return ok;
    case FreePriceType:
        run(readFreePriceCodes);
        run(readFreePriceLimits);
        return ok;
    case ExpiredGoodsType:
        run(readDiscountGoodsCodes);
        run(readPercentGroups);
        return ok;
    case MessageType:
        return readMessageSteps(in, d);
    default:
        break;
    }
    // The kinds that did not return above share these two blocks, goods codes first and then the
    // trigger. The second switch adds the blocks of the single kind.
    run(readDiscountGoodsCodes);
    run(readDiscountTrigger);
    switch (type) {
    case ProductFixedType:
        // The extended flag changes the layout as well as the class, so it has to select the
        // reader here just as it selects the object in createDiscount.
        run(extended ? readPercentGroups : readFixedGoodsEntries);
        break;
    case ProductMultiType:
        run(readMultiEntries);
        break;
    case RecTotalType:
        run(readDiscountTexts);
        run(readTotalSteps);
        break;
    case BarcodeProducerType:
        run(readDiscountTexts);
        run(readBarcodeData);
        run(readCouponSteps);
        break;
    case BarcodeConsumerType:
        run(readBarcodeData);
        // Extended consumers list bare codes in their groups, while plain ones list codes with
        // quantities.
        run(extended ? readCouponCodeGroups : readCouponGoodsGroups);
        break;
    case RecRoundType:
        run(readDiscountTexts);
        run(readRoundSteps);
        break;
    case ProductSetType:
        run(readGoodsSets);
        break;
    case AdvertisementType:
        run(readDiscountTexts);
        run(readAdvertGroups);
        break;
    case BarcodeBonusProducerType:
        run(readDiscountTexts);
        run(readBarcodeData);
        run(readBonusFlag);
        run(readBonusSteps);
        break;
    case BarcodeBonusConsumerType:
        run(readBarcodeData);
        run(readBonusFlag);
        run(readCouponGoodsGroups);
        break;
    default:
        return false;
    }
    return ok;
}

namespace {

// A list of (code string, value qint32) entries, each handed on once read whole.
template <typename Add>
bool readCodeValues(DataFileStream &in, Add add)
{
    // The loop tests the status after each read and not in its condition, so an entry is handed on
    // when both its parts are complete. Entries handed on before a failure stay in the object; the
    // caller's false result is what discards it.
    const quint32 n = boundedCount(in, CodeValueBytes);
    for (quint32 i = 0; i < n; ++i) {
        const QString code = in.readString();
        const qint32 value = in.readInt32();
        if (!in.isOk())
            return false;
        add(code, value);
    }
    return in.isOk();
}

} // namespace

bool FileParser::readDiscountGoodsCodes(DataFileStream &in, discount::AbstractDiscount &d)
{
    return readCodeValues(in, [&d](const QString &code, qint32 value) { d.addDiscountGoodsCode(code, value); });
}

// Takes a 4-byte threshold and a 1-byte comparison, and sets both or neither.
bool FileParser::readDiscountTrigger(DataFileStream &in, discount::AbstractDiscount &d)
{
    const qint32 threshold = in.readInt32();
    const qint8 comparison = in.readInt8();
    if (!in.isOk())
        return false;
    d.setTrigger(CashCurrency(threshold), comparison);
    return true;
}

bool FileParser::readDiscountTexts(DataFileStream &in, discount::AbstractDiscount &d)
{
    QMap<int, QString> texts;
    const quint32 n = boundedCount(in, CodeValueBytes);
    for (quint32 i = 0; i < n; ++i) {
        const qint32 position = in.readInt32();
        const QString text = readString(in);
        if (!in.isOk())
            return false;
        // insertMulti keeps texts that share a position, where insert would replace the earlier
        // one. They are gathered in a local map and appended after the list is complete.
        texts.insertMulti(position, text);
    }
    if (!in.isOk())
        return false;
    d.appendTexts(texts);
    return true;
}

// Reads all three fields before setting them, so a cut block leaves the barcode data of the
// discount as it was.
bool FileParser::readBarcodeData(DataFileStream &in, discount::AbstractDiscount &d)
{
    const QString prefix = readString(in);
    const QString dateFormat = readString(in);
    const qint32 validHours = in.readInt32();
    if (!in.isOk())
        return false;
    d.setBarcodeData(prefix, dateFormat, validHours);
    return true;
}

bool FileParser::readFixedGoodsEntries(DataFileStream &in, discount::AbstractDiscount &d)
{
    auto &fixed = static_cast<discount::ProductFixedDiscount &>(d);
    // An entry takes at least 14 bytes: 1 for an empty code, 8 for the two quantities and 5 for
    // mode and value.
    const quint32 n = boundedCount(in, CodeBytes + 8 + 5);
    for (quint32 i = 0; i < n; ++i) {
        const QString code = readString(in);
        const qint32 threshold = in.readInt32();
        const qint32 limit = in.readInt32();
        const discount::StepData step = modeValueStep(in);
        if (!in.isOk())
            return false;
        fixed.addEntry(code, CashQuantity(threshold), CashQuantity(limit), step);
    }
    return in.isOk();
}

bool FileParser::readMultiEntries(DataFileStream &in, discount::AbstractDiscount &d)
{
    auto &multi = static_cast<discount::ProductMultiDiscount &>(d);
    // An entry takes at least 20 bytes: an empty code 1, three numbers 12, two empty strings 2,
    // mode and value 5. The gift text of mode 2 is not counted, because other modes do not have
    // it.
    const quint32 n = boundedCount(in, CodeBytes + 12 + 2 + 5);
    for (quint32 i = 0; i < n; ++i) {
        const QString code = readString(in);
        const qint32 minimum = in.readInt32();
        const qint32 maximum = in.readInt32();
        const qint32 step = in.readInt32();
        // This string and the next are read and dropped, to bring the stream to the mode byte.
        readString(in);
        readString(in);
        const qint8 mode = in.readInt8();
        const qint32 value = in.readInt32();
        discount::StepData action;
        // Mode 2 is followed by one more string. It has to be read even when it is empty, or the
        // next entry would start one byte early. The value goes to bonusValue, and the text flag
        // is set when there is a text to show.
        if (mode == 2) {
            action.bonusValue = value;
            action.flags |= discount::StepData::BonusValid;
            const QString gift = readString(in);
            if (!gift.isEmpty()) {
                action.text = gift;
                action.flags |= discount::StepData::TextValid;
            }
        } else {
            action.setModeValue(mode, value);
        }
        if (!in.isOk())
            return false;
        // The argument order differs from the file: the step is stored after minimum and maximum
        // but passed before them. The three are plain integers, so the compiler would not notice a
        // swap.
        multi.addRecord(code, step, minimum, maximum, action);
    }
    return in.isOk();
}

// Serves two kinds with the same layout, a code list followed by a percent: expired goods and
// extended fixed discounts. The dynamic_cast tells them apart, and a d of another class would make
// the static_cast below invalid.
bool FileParser::readPercentGroups(DataFileStream &in, discount::AbstractDiscount &d)
{
    auto *expired = dynamic_cast<discount::ExpiredGoodsDiscount *>(&d);
    const quint32 n = boundedCount(in, PercentGroupBytes);
    for (quint32 i = 0; i < n; ++i) {
        QStringList codes;
        const quint32 m = boundedCount(in, CodeBytes);
        for (quint32 c = 0; c < m && in.isOk(); ++c)
            codes.append(readString(in));
        // The percent follows the codes, so the list is collected first. If the inner loop stopped
        // early, the test after this read catches it.
        const qint32 percent = in.readInt32();
        if (!in.isOk())
            return false;
        if (expired)
            expired->addExpiryGroup(codes, PerCent(percent));
        else
            static_cast<discount::ProductFixedExDiscount &>(d).addPercentGroup(PerCent(percent), codes);
    }
    return in.isOk();
}

namespace {

// A total step list; with percentOnly only mode 1 gives the step a value.
template <typename Add>
bool readSteps(DataFileStream &in, bool percentOnly, Add add)
{
    // A step takes 10 bytes, with no strings, so the bound is exact here: 50 bytes left allow five
    // steps.
    const quint32 n = boundedCount(in, TotalStepBytes);
    for (quint32 i = 0; i < n; ++i) {
        const qint32 threshold = in.readInt32();
        const qint8 comparison = in.readInt8();
        const qint8 mode = in.readInt8();
        const qint32 value = in.readInt32();
        if (!in.isOk())
            return false;
        discount::StepData step;
        // With percentOnly set, a step of another mode keeps the default StepData. It is still
        // added with its threshold and comparison, so the number of steps matches the file.
        if (!percentOnly || mode == 1)
            step.setModeValue(mode, value);
        add(CashCurrency(threshold), comparison, step);
    }
    return in.isOk();
}

} // namespace

bool FileParser::readTotalSteps(DataFileStream &in, discount::AbstractDiscount &d)
{
    auto &kind = static_cast<discount::RecTotalDiscount &>(d);
    return readSteps(in, false, [&](const CashCurrency &t, int c, const discount::StepData &s) {
        kind.addTotalTriggerStep(t, c, s);
    });
}

// Same layout as readTotalSteps, but with percentOnly set, so the value of a step counts in mode 1
// and is ignored in others.
bool FileParser::readCouponSteps(DataFileStream &in, discount::AbstractDiscount &d)
{
    auto &kind = static_cast<discount::BarcodeProducerDiscount &>(d);
    return readSteps(in, true, [&](const CashCurrency &t, int c,
                                                                      const discount::StepData &s) {
        kind.addTotalTriggerStep(t, c, s);
    });
}

namespace {

// Groups of entries: a group count, then per group an entry count and its
// entries; readEntry reads one entry and hands it on when the stream is Ok.
template <typename ReadEntry>
bool readGroups(DataFileStream &in, int entryBytes, ReadEntry readEntry)
{
    // A group may be empty, so 4 bytes for its own count are the least it takes. The entries get a
    // second bound, tested against the bytes left when that group is reached.
    const quint32 n = boundedCount(in, GroupBytes);
    for (quint32 i = 0; i < n; ++i) {
        const quint32 m = boundedCount(in, entryBytes);
        for (quint32 c = 0; c < m; ++c)
            if (!readEntry())
                return false;
        // A refused entry count arrives as 0 and skips the inner loop, so the status has to be
        // tested here before the next group is read.
        if (!in.isOk())
            return false;
    }
    return in.isOk();
}

} // namespace

// Serves plain and bonus consumers, whose classes each have an addCouponGoods of their own. The
// group index is not passed on, so two groups of three entries reach the discount as six calls.
bool FileParser::readCouponGoodsGroups(DataFileStream &in, discount::AbstractDiscount &d)
{
    auto *bonus = dynamic_cast<discount::BarcodeBonusConsumerDiscount *>(&d);
    return readGroups(in, CodeValueBytes, [&] {
        const QString code = readString(in);
        const qint32 quantity = in.readInt32();
        if (!in.isOk())
            return false;
        if (bonus)
            bonus->addCouponGoods(code, CashQuantity(quantity));
        else
            static_cast<discount::BarcodeConsumerDiscount &>(d).addCouponGoods(code, CashQuantity(quantity));
        return true;
    });
}

bool FileParser::readCouponCodeGroups(DataFileStream &in, discount::AbstractDiscount &d)
{
    auto &kind = static_cast<discount::BarcodeConsumerExDiscount &>(d);
    return readGroups(in, CodeBytes, [&] {
        const QString code = readString(in);
        if (!in.isOk())
            return false;
        // Empty codes are skipped without an error; their byte has been consumed, so the entries
        // after them are still read correctly.
        if (!code.isEmpty())
            kind.addDiscountCode(code);
        return true;
    });
}

// These steps have no value field: threshold 4, comparison 1 and round mode 1 make 6 bytes, so
// readSteps cannot read them.
bool FileParser::readRoundSteps(DataFileStream &in, discount::AbstractDiscount &d)
{
    auto &kind = static_cast<discount::RecRoundDiscount &>(d);
    const quint32 n = boundedCount(in, RoundStepBytes);
    for (quint32 i = 0; i < n; ++i) {
        const qint32 threshold = in.readInt32();
        const qint8 comparison = in.readInt8();
        const qint8 roundMode = in.readInt8();
        if (!in.isOk())
            return false;
        discount::StepData step;
        step.setRoundMode(roundMode);
        kind.addTotalTriggerStepIfSet(CashCurrency(threshold), comparison, step);
    }
    return in.isOk();
}

bool FileParser::readGoodsSets(DataFileStream &in, discount::AbstractDiscount &d)
{
    auto &kind = static_cast<discount::ProductSetDiscount &>(d);
    const quint32 n = boundedCount(in, GoodsSetBytes);
    for (quint32 i = 0; i < n; ++i) {
        QVector<QPair<QString, CashQuantity>> items;
        const quint32 m = boundedCount(in, CodeValueBytes);
        for (quint32 c = 0; c < m && in.isOk(); ++c) {
            const QString code = readString(in);
            const qint32 quantity = in.readInt32();
            items.append(qMakePair(code, CashQuantity(quantity)));
        }
        // The action follows the items and is read even if the item loop stopped early; the test
        // below then rejects the whole set.
        const discount::StepData action = modeValueStep(in);
        if (!in.isOk())
            return false;
        // The set is named after its position in the file, so the first one is "0" and the second
        // "1".
        kind.addSet(QString::number(i), items, action);
    }
    return in.isOk();
}

bool FileParser::readAdvertGroups(DataFileStream &in, discount::AbstractDiscount &d)
{
    auto &kind = static_cast<discount::AdvertisementDiscount &>(d);
    const quint32 n = boundedCount(in, AdvertGroupBytes);
    for (quint32 i = 0; i < n; ++i) {
        QStringList codes;
        const quint32 m = boundedCount(in, CodeBytes);
        for (quint32 c = 0; c < m && in.isOk(); ++c)
            codes.append(readString(in));
        const qint8 mode = in.readInt8();
        const quint32 value = quint32(in.readInt32());
        if (!in.isOk())
            return false;
        // The stored value is in thousandths and the division drops the remainder: 5000 gives 5
        // and 1999 gives 1.
        kind.addAdvertGroup(mode, value / 1000u, codes);
    }
    return in.isOk();
}

// Serves the two barcode bonus kinds, which both have a setBonusFlag. readKindPart calls it for
// these kinds alone, which is what the static_cast relies on.
bool FileParser::readBonusFlag(DataFileStream &in, discount::AbstractDiscount &d)
{
    const qint8 flag = in.readInt8();
    if (!in.isOk())
        return false;
    if (auto *producer = dynamic_cast<discount::BarcodeBonusProducerDiscount *>(&d))
        producer->setBonusFlag(flag);
    else
        static_cast<discount::BarcodeBonusConsumerDiscount &>(d).setBonusFlag(flag);
    return true;
}

// Same 10-byte steps as readTotalSteps, with the value kept for every mode, but handed to
// addTotalTriggerStepIfSet.
bool FileParser::readBonusSteps(DataFileStream &in, discount::AbstractDiscount &d)
{
    auto &kind = static_cast<discount::BarcodeBonusProducerDiscount &>(d);
    return readSteps(in, false, [&](const CashCurrency &t, int c, const discount::StepData &s) {
        kind.addTotalTriggerStepIfSet(t, c, s);
    });
}

// A plain list of codes. Unlike readCouponCodeGroups, it passes empty codes on as well.
bool FileParser::readSocialCodes(DataFileStream &in, discount::AbstractDiscount &d)
{
    auto &kind = static_cast<discount::SocialGoodsDiscount &>(d);
    const quint32 n = boundedCount(in, CodeBytes);
    for (quint32 i = 0; i < n; ++i) {
        const QString code = readString(in);
        if (!in.isOk())
            return false;
        kind.addSocialCode(code);
    }
    return in.isOk();
}

// Comes before readFreePriceLimits in the file, so readKindPart has to call the two in that order.
bool FileParser::readFreePriceCodes(DataFileStream &in, discount::AbstractDiscount &d)
{
    auto &kind = static_cast<discount::FreePriceDiscount &>(d);
    return readCodeValues(in, [&kind](const QString &code, qint32 value) { kind.addFreePriceCode(code, value); });
}

bool FileParser::readFreePriceLimits(DataFileStream &in, discount::AbstractDiscount &d)
{
    auto &kind = static_cast<discount::FreePriceDiscount &>(d);
    const quint32 n = boundedCount(in, FreePriceLimitBytes);
    for (quint32 i = 0; i < n; ++i) {
        const QString code = readString(in);
        const qint32 value = in.readInt32();
        const qint32 percent = in.readInt32();
        if (!in.isOk())
            return false;
        // Value and percent are neighbouring 32-bit fields, so swapping the two reads above would
        // compile and still go unnoticed by the stream checks.
        kind.addFreePriceLimit(code, CashCurrency(value), PerCent(percent));
    }
    return in.isOk();
}

bool FileParser::readMessageSteps(DataFileStream &in, discount::AbstractDiscount &d)
{
    auto &kind = static_cast<discount::MessageDiscount &>(d);
    const quint32 n = boundedCount(in, MessageStepBytes);
    for (quint32 i = 0; i < n; ++i) {
        const qint32 threshold = in.readInt32();
        const qint8 comparison = in.readInt8();
        discount::StepData step;
        // The receipt text comes before the screen text. Both are read straight into the step,
        // which is a local object and is dropped if the entry is cut.
        step.receiptText = readString(in);
        step.screenText = readString(in);
        step.couponCount = in.readInt32();
        if (!in.isOk())
            return false;
        kind.addTotalTriggerStep(CashCurrency(threshold), comparison, step);
    }
    return in.isOk();
}

void FileParser::activateRestrictions(SaleRestrictionStore &target)
{
    handOver(m_restrictions, [&target](const SaleRestrictionStore &pending) { target.assignFrom(pending); });
}

void FileParser::activateFormatterScript(QString &script)
{
    // The caller's string is emptied first, so the new script replaces the old one and is not
    // joined to it.
    handOver(m_script, [&script](const QString &pending) {
        script.clear();
        script.append(pending);
    });
}

void FileParser::activateFavorites(FavoritesStore &target)
{
    handOver(m_favorites, [&target](const FavoritesStore &pending) { target.assignFrom(pending); });
}

void FileParser::activatePictures(PictureStore &target)
{
    handOver(m_pictures, [&target](const PictureStore &pending) { target.assignFrom(pending); });
}

// Hands over the absolute path of the written file, not its contents. Without a successful updater
// parse the slot is empty and the caller's string keeps its value.
void FileParser::activateUpdater(QString &path)
{
    handOver(m_updaterPath, [&path](const QString &pending) {
        path.clear();
        path.append(pending);
    });
}
