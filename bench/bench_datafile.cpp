// A goods base data file at shop scale: 200,000 goods (Cyrillic names, 1-3
// prices, 1-2 barcodes, 2 % code templates), 100 restrictions, 50
// categories, a 20 KB script and 10 favourites groups, written by the
// data-file writer. Limits: parsing it and activating its stores within 2x
// of reading the file's bytes plus building and activating the same stores
// from records in memory (measured in the same run), and under 1.5 s; heap
// per good under 1 KiB; 1,000,000 goods within 5.5x of the 200,000 time.
// Each figure is printed with its ratio to the limit (below 1 is good).
//
// The start-up a user times: the real program, installed as
// scripts/run-demo.sh installs it (without its debug information inside),
// started in a fresh folder with the demo's config.ini, its cashiers and the
// same 200,000-goods file, offscreen, from the exec to the log line
// "Информация о товарах успешно обновлена." (the start-up's activation of
// the goods, its last and longest): the median of 7 starts within 1.2x of
// the parse and activation of the same file here (BM_ParseAndActivate/200000's
// road, of the same run).

#include "benchsupport.h"
#include "datafilewriter/datafilewriter.h"
#include "core/dataactivationqueue.h"
#include "exchange/exchangemodule.h"
#include "exchange/fileparser.h"
#include "receipt/favoritesstore.h"
#include "receipt/goodscatalogue.h"
#include "receipt/nodiscountengine.h"
#include "receipt/salerestrictionstore.h"

#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSharedMemory>
#include <QSystemSemaphore>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QThread>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr double kRoadLimitRatio = 2.0;
constexpr double kRoadLimitMs = 1500.0;
constexpr double kBytesPerGoodLimit = 1024.0;
constexpr double kScaleLimitRatio = 5.5;
constexpr double kDeskStartLimitRatio = 1.2;
constexpr int kDeskStarts = 7;

const char *const kWords[] = {"Молоко", "Кефир", "Сыр", "Хлеб", "Батон", "Масло", "Сметана", "Йогурт",
                              "Шоколад", "Конфеты", "Печенье", "Чай", "Кофе", "Сок", "Вода", "Колбаса"};
const char *const kMakers[] = {"Простоквашино", "Домик в деревне", "Вкусвилл", "Бородинский", "Останкино"};

// The same goods once as records in memory and once as a file.
struct Records
{
    // The barcodes of all goods lie in one flat list, in the order of the goods and with those of
    // one goods side by side. buildFromRecords depends on that order.
    struct Barcode
    {
        QString code;
        QString barcode;
        qint32 factor;
        bool mark;
    };
    std::vector<ProductMatch> goods;
    std::vector<Barcode> barcodes;
    QList<GoodsCategory> categories;
    QList<SaleRestriction> restrictions;
    QList<QPair<quint8, QString>> favourites;
    QString script;
};

// The records and the file must describe the same goods, since the time for one is the yardstick
// for the other.
struct Prepared
{
    Records records;
    QString path;
};

QTemporaryDir &folder()
{
    // Deleted with its files when the program ends, so paths into it hold for the whole run.
    static QTemporaryDir dir;
    return dir;
}

const Prepared &prepared(int count)
{
    static std::map<int, std::unique_ptr<Prepared>> built;
    // An empty slot means this size has not been built yet. Later calls with the same count get
    // the finished set back, so generating it is paid for once and stays outside the timed roads.
    auto &slot = built[count];
    if (slot)
        return *slot;
    slot = std::make_unique<Prepared>();
    Records &r = slot->records;
    // A fixed seed repeats the same goods on each run of a build, which keeps its figures
    // comparable.
    std::mt19937 rng(42);
    const int nWords = int(sizeof kWords / sizeof *kWords);
    const int nMakers = int(sizeof kMakers / sizeof *kMakers);

    DataFileWriter w;
    w.int32(DataFileWriter::kGoodsVersionWord);
    w.int32(count);
    r.goods.reserve(size_t(count));
    // Each pass writes one goods twice, to the file writer and to the records. A change to a field
    // here has to be made on both sides.
    for (int i = 0; i < count; ++i) {
        const QString code = QString::number(100000 + i);
        const QString name = QStringLiteral("%1 %2 %3").arg(QString::fromUtf8(kWords[rng() % nWords]),
                                                           QString::fromUtf8(kMakers[rng() % nMakers]))
                                 .arg(i);
        QVariantList prices;
        QMap<qint32, PriceVariant> table;
        // Gives 1 to 3 prices, stored under the keys 0, 1 and 2 in the table and in the same order
        // in the file's list.
        const int nPrices = 1 + int(rng() % 3);
        for (int p = 0; p < nPrices; ++p) {
            PriceVariant v;
            v.price = CashCurrency(qint32(1000 + rng() % 200000));
            // Whole-number division: a price of 1001 gets a minimum of 500.
            v.minimumPrice = CashCurrency(v.price.value() / 2);
            v.shownPrice = CashCurrency(0);
            table.insert(p, v);
            prices << QVariantMap{{QStringLiteral("price"), v.price.value()},
                                  {QStringLiteral("secondAmount"), v.minimumPrice.value()}};
        }
        QVariantList barcodes;
        // Puts one barcode into both forms at once, so the flat list and the file cannot drift
        // apart.
        auto addBarcode = [&](const QString &text, qint32 factor, bool mark) {
            r.barcodes.push_back({code, text, factor, mark});
            barcodes << QVariantMap{{QStringLiteral("barcode"), text}, {QStringLiteral("factor"), factor},
                                    {QStringLiteral("markRequired"), mark}};
        };
        addBarcode(ean13(460000000000LL + i), 1, i % 20 == 0);
        // Goods 0 gets all three kinds of barcode, goods 1 the first alone, goods 3 the first two.
        if (i % 3 == 0)
            addBarcode(ean13(290000000000LL + i), 6, false);
        // Five digits of the index go into the template: goods 50 gives 2200050QQQQQ. From 100,000
        // goods on the texts repeat, as goods 100050 gives the same one.
        if (i % 50 == 0)
            addBarcode(QStringLiteral("22%1QQQQQ").arg(i % 100000, 5, 10, QLatin1Char('0')), 1, false);
        const qint32 flags = i % 7 == 0 ? GoodsRecord::WeightGoods : 0;
        w.goodsRecord({{QStringLiteral("code"), code},
                       {QStringLiteral("name"), name},
                       {QStringLiteral("prices"), prices},
                       {QStringLiteral("flags"), flags},
                       {QStringLiteral("vat"), 2000},
                       {QStringLiteral("barcodes"), barcodes}});
        ProductMatch m;
        m.goods = GoodsRecord(code, name, table, PerCent(2000), flags, 0, QString());
        r.goods.push_back(m);
    }

    QVariantList restrictions;
    for (int i = 0; i < 100; ++i) {
        SaleRestriction s;
        // Groups run from 0 to 31 and levels from 0 to 2, so restriction 33 falls into group 1
        // with level 0.
        s.setup(quint8(i % 32), QStringLiteral("Ограничение продажи %1").arg(i), i % 3);
        // Has to state the same flags, week days and hours, from 22 to 8, as the rules map written
        // to the file below.
        s.addTimeRule(TimeRule(0x18, 0, 0, 0, 22, 0, 0x18, 0, 0, 0, 8, 0, 0x80));
        r.restrictions << s;
        restrictions << QVariantMap{
            {QStringLiteral("group"), i % 32},
            {QStringLiteral("text"), s.text()},
            {QStringLiteral("level"), i % 3},
            {QStringLiteral("rules"),
             QVariantList{QVariantMap{{QStringLiteral("startFlags"), 0x18}, {QStringLiteral("startHour"), 22},
                                      {QStringLiteral("endFlags"), 0x18}, {QStringLiteral("endHour"), 8},
                                      {QStringLiteral("weekDays"), 0x80}}}}};
    }
    QVariantList categories;
    for (int c = 0; c < 50; ++c) {
        GoodsCategory category(QString::number(c), QStringLiteral("Категория %1").arg(c));
        QVariantList codes;
        for (int k = 0; k < 40; ++k) {
            // Category 1 takes goods 40 to 79, category 49 ends at goods 1999. The remainder keeps
            // the codes within the catalogue if count is smaller than that.
            const QString code = QString::number(100000 + (c * 40 + k) % count);
            category.addCode(code);
            codes << code;
        }
        r.categories << category;
        categories << QVariantMap{{QStringLiteral("id"), category.name()},
                                  {QStringLiteral("caption"), category.pictureName()},
                                  {QStringLiteral("codes"), codes}};
    }
    QVariantList favourites;
    for (int g = 1; g <= 10; ++g) {
        for (int k = 0; k < 30; ++k) {
            // Group 1 holds goods 30 to 59 and group 10 goods 300 to 329, so no goods is in two
            // groups at these counts.
            const QString code = QString::number(100000 + (g * 30 + k) % count);
            r.favourites << qMakePair(quint8(g), code);
            favourites << QVariantMap{{QStringLiteral("group"), g}, {QStringLiteral("code"), code}};
        }
    }
    // The size is measured in UTF-8 because the Cyrillic letters take two bytes each. Using the
    // current length as the number gives each function its own name, starting with line0.
    while (r.script.toUtf8().size() < 20 * 1024)
        r.script += QStringLiteral("function line%1(item) { return 'Строка чека ' + item.name; }\n").arg(r.script.size());
    QString error;
    w.goodsTail({{QStringLiteral("restrictions"), restrictions},
                 {QStringLiteral("categories"), categories},
                 {QStringLiteral("script"), r.script},
                 {QStringLiteral("favorites"), favourites}},
                &error);

    slot->path = folder().filePath(QStringLiteral("goods%1.dat").arg(count));
    QFile file(slot->path);
    if (file.open(QIODevice::WriteOnly))
        file.write(DataFileWriter::container(w.data()));
    return *slot;
}

// The stores that activation fills. Each measurement gets a new set, so none starts with the goods
// of the one before.
struct LiveStores
{
    GoodsCatalogue goods;
    SaleRestrictionStore restrictions;
    FavoritesStore favourites;
    QString script;
};

double msSince(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// What the desk does: parse, then activations 4, 3, 2, 1, 5.
double parseAndActivate(const QString &path, LiveStores &live, bool *ok, double *parseMs)
{
    const auto t0 = std::chrono::steady_clock::now();
    FileParser parser;
    // The floor has no discount step, so whatever activating discounts costs counts against the
    // road alone.
    NoDiscountEngine discounts(nullptr);
    *ok = parser.parseFile(path, 0);
    *parseMs = msSince(t0);
    // The parsed data stays in the parser until these calls hand it to the stores, so they must
    // follow parseFile.
    parser.activateFormatterScript(live.script);
    parser.activateRestrictions(live.restrictions);
    parser.activateDiscounts(discounts);
    parser.activateGoods(live.goods);
    parser.activateFavorites(live.favourites);
    // Includes the parsing. The time is read before the parser is destroyed, so its clean-up is
    // not counted.
    return msSince(t0);
}

// The floor: the file's bytes read, the same stores built from records in
// memory and activated.
double buildFromRecords(const Prepared &p, LiveStores &live)
{
    const auto t0 = std::chrono::steady_clock::now();
    QFile file(p.path);
    file.open(QIODevice::ReadOnly);
    // The bytes are read and dropped: this is the file's share of the floor, with no parsing in
    // it.
    benchmark::DoNotOptimize(file.readAll().size());
    const Records &r = p.records;
    GoodsCatalogue fresh;
    // Moves through the flat barcode list in step with the goods, so no search is needed. Goods
    // 100000 takes entries 0 to 2, then 100001 takes entry 3. A barcode out of goods order would
    // stop the walk, and the ones behind it would not be added.
    size_t b = 0;
    for (const ProductMatch &m : r.goods) {
        fresh.addProduct(m);
        for (; b < r.barcodes.size() && r.barcodes[b].code == m.goods.code; ++b)
            fresh.addBarcode(r.barcodes[b].code, r.barcodes[b].barcode, r.barcodes[b].factor, r.barcodes[b].mark);
    }
    for (const GoodsCategory &c : r.categories)
        fresh.addCategory(c);
    SaleRestrictionStore restrictions;
    for (const SaleRestriction &s : r.restrictions)
        restrictions.add(s);
    FavoritesStore favourites;
    for (const auto &f : r.favourites)
        favourites.addCode(f.first, f.second);
    live.script = r.script;
    // The fresh stores are filled first and taken over by the live ones afterwards, so the floor
    // includes the cost of activation.
    live.restrictions.assignFrom(restrictions);
    live.goods.assignFrom(fresh);
    live.favourites.assignFrom(favourites);
    return msSince(t0);
}

// Best road in ms by number of goods, shared by the benchmarks: the 1,000,000 case and the
// start-up both compare themselves with the 200,000 entry.
std::map<int, double> &bestRoadMs()
{
    static std::map<int, double> best;
    return best;
}

// Measures floor and road in turn in each iteration and keeps the smallest of each, because other
// load on the machine can only add time.
void BM_ParseAndActivate(benchmark::State &state)
{
    const int count = int(state.range(0));
    const Prepared &p = prepared(count);
    double road = 0;
    double floor = 0;
    double bytesPerGood = 0;
    double parseMs = 0;
    bool ok = true;
    for (auto _ : state) {
        {
            // The inner block destroys the floor's stores before the heap is read below, so they
            // do not blur the memory figure.
            LiveStores live;
            const double ms = buildFromRecords(p, live);
            // Zero stands for no measurement so far.
            floor = floor == 0 ? ms : std::min(floor, ms);
        }
        // Read just before the live stores are made. By the second reading the parser is gone, so
        // the growth is what activation left behind.
        const size_t before = mallinfo2().uordblks;
        auto live = std::make_unique<LiveStores>();
        double parse = 0;
        const double ms = parseAndActivate(p.path, *live, &ok, &parse);
        bytesPerGood = double(mallinfo2().uordblks - before) / count;
        // The parsing time is taken from the same iteration as the best road, so the two reported
        // figures belong together.
        if (road == 0 || ms < road) {
            road = ms;
            parseMs = parse;
        }
        benchmark::DoNotOptimize(live->goods.size());
    }
    if (!ok)
        state.SkipWithError("the written file did not parse");
    bestRoadMs()[count] = road;
    state.counters["goods"] = count;
    state.counters["road_ms"] = road;
    state.counters["parse_ms"] = parseMs;
    state.counters["floor_ms"] = floor;
    // A road of 900 ms over a floor of 600 ms gives 1.5, and divided by the limit of 2 that is
    // 0.75, within the limit.
    state.counters["road_vs_2x_floor"] = road / floor / kRoadLimitRatio;
    if (count == 200000)
        state.counters["road_vs_1500ms"] = road / kRoadLimitMs;
    state.counters["bytes_per_good"] = bytesPerGood;
    state.counters["vs_1KiB"] = bytesPerGood / kBytesPerGoodLimit;
    const auto base = bestRoadMs().find(200000);
    // Needs the 200,000 case to have run earlier in this process; otherwise the counter is left
    // out. With 400 ms there and 2,000 ms here it is 5 / 5.5, about 0.91.
    if (count != 200000 && base != bestRoadMs().end())
        state.counters["vs_5.5x_200k"] = road / base->second / kScaleLimitRatio;
}

// The road of the 200,000-goods file: the one BM_ParseAndActivate/200000
// measured in this run, else the best of three measured now.
double roadOf200k()
{
    const auto known = bestRoadMs().find(200000);
    if (known != bestRoadMs().end())
        return known->second;
    // Reached when a filter left out the 200,000 case.
    const Prepared &p = prepared(200000);
    double best = 0;
    for (int i = 0; i < 3; ++i) {
        LiveStores live;
        bool ok = false;
        double parse = 0;
        const double ms = parseAndActivate(p.path, live, &ok, &parse);
        best = best == 0 ? ms : std::min(best, ms);
    }
    // Kept so that a further call returns this figure instead of measuring again.
    bestRoadMs()[200000] = best;
    return best;
}

// The time of a log line ("dd/MM/yy hh:mm:ss.zzz; ..."), in ms since the epoch.
qint64 logLineTime(const QByteArray &line)
{
    // The time stamp fills the first 21 characters of the line. A year written 24 is read as 1924
    // and moved to 2024; a stamp that does not parse gives -1, which the caller takes as not seen.
    const QDateTime time = QDateTime::fromString(QString::fromLatin1(line.left(21)), QStringLiteral("dd/MM/yy hh:mm:ss.zzz"));
    // Two-digit years read as 19yy.
    return time.isValid() ? time.addYears(100).toMSecsSinceEpoch() : -1;
}

// One start of the installed program in a fresh desk folder beside it: the
// ms from the exec to the line, or -1 (with why) when the line did not come.
double timeDeskStart(const QString &program, const QString &folder, const QByteArray &line, QString *why)
{
    // The folder has to be new for each start: QFile::copy does not overwrite, and an old log
    // would already hold the line waited for.
    const QString desk = folder + QStringLiteral("/desk");
    const QString source = QStringLiteral(VENDRA_SOURCE_DIR);
    QDir().mkpath(desk + QStringLiteral("/exchange"));
    QDir().mkpath(folder + QStringLiteral("/tmp"));
    QDir().mkpath(folder + QStringLiteral("/runtime"));
    // A runtime directory is expected to be open to its owner alone.
    QFile::setPermissions(folder + QStringLiteral("/runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::copy(program, desk + QStringLiteral("/vendra"));
    QFile::copy(source + QStringLiteral("/demo/config.ini"), desk + QStringLiteral("/config.ini"));
    const QString goods = desk + QStringLiteral("/exchange/goods.dat");
    QFile::copy(prepared(200000).path, goods);
    {
        // The module lives in this block only, so it is gone before the program starts on the same
        // folder.
        exchange::Module module;
        module.setStoragePath(desk + QStringLiteral("/exchange"));
        module.setDataFilename(goods, ExchangeGoods);
    }
    QString written;
    if (!DataFileWriter::writeToFolder(desk + QStringLiteral("/exchange"), source + QStringLiteral("/demo/data/users.json"),
                                       &written, why))
        return -1;

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Its single-instance keys are this start's own.
    environment.insert(QStringLiteral("TMPDIR"), folder + QStringLiteral("/tmp"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder + QStringLiteral("/runtime"));
    environment.insert(QStringLiteral("MONGOC_DISABLE_SHM"), QStringLiteral("1"));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(desk);
    // Output is discarded, as nobody here reads it while the loop below waits.
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    // Wall-clock time, because it is compared with a time stamp that another process writes into
    // its log. Taken before start() so that launching the process is counted.
    const qint64 started = QDateTime::currentMSecsSinceEpoch();
    process.start(desk + QStringLiteral("/vendra"), {QStringLiteral("test")});
    QFile log(desk + QStringLiteral("/log/vendra.log"));
    qint64 seen = -1;
    QByteArray text;
    // The timer starts on the first pass, and after 60 seconds without the line the wait is given
    // up.
    for (QElapsedTimer waited; seen < 0 && process.state() != QProcess::NotRunning;) {
        if (!waited.isValid())
            waited.start();
        if (waited.elapsed() > 60000)
            break;
        // The polling step does not affect the result: the time comes from the log line itself,
        // not from the moment it is noticed here.
        QThread::usleep(2000);
        // The log does not exist until the program creates it, so a failed open just means another
        // round.
        if (!log.isOpen() && !log.open(QIODevice::ReadOnly))
            continue;
        // Collected across rounds because a read can end in the middle of a line.
        text += log.readAll();
        const int at = text.indexOf(line);
        // Goes back from the message to the start of its line, where the stamp is. On the very
        // first line lastIndexOf gives -1, and adding 1 makes it position 0.
        if (at >= 0)
            seen = logLineTime(text.mid(text.lastIndexOf('\n', at) + 1));
    }
    // The program gets no chance to tidy up after a kill, which is why its shared objects are
    // removed below.
    process.kill();
    process.waitForFinished(10000);
    // The killed desk's single-instance objects, under this start's TMPDIR.
    const QByteArray saved = qgetenv("TMPDIR");
    // Qt derives the system keys of these objects from the temporary folder, so this process must
    // use the child's TMPDIR to reach the same ones.
    qputenv("TMPDIR", QFile::encodeName(folder + QStringLiteral("/tmp")));
    {
        QSharedMemory memory(QStringLiteral("Vendra_SharedMemory"));
        // On Unix the segment outlives a killed process; attaching and then detaching as the last
        // user removes it.
        if (memory.attach())
            memory.detach();
        // Create mode makes this object the owner, so the semaphore is removed when it goes out of
        // scope.
        QSystemSemaphore semaphore(QStringLiteral("Vendra_Semaphore"), 1, QSystemSemaphore::Create);
    }
    // The variable applies to the whole process, so it is put back before anything else asks for
    // the temporary folder.
    qputenv("TMPDIR", saved);
    if (seen < 0) {
        *why = QStringLiteral("the desk did not log the activation of its goods");
        return -1;
    }
    return double(seen - started);
}

void BM_RealDeskStartUp(benchmark::State &state)
{
    // The log is searched as raw bytes, so the text is converted to the log's encoding once, up
    // front.
    const QByteArray line = QTextCodec::codecForName("Windows-1251")->fromUnicode(
        QStringLiteral("Информация о товарах успешно обновлена."));
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("vendra"));
    QProcess install;
    // Installed once; each start then copies this same program into its own folder.
    install.start(QStringLiteral("bash"), {QStringLiteral(VENDRA_SOURCE_DIR "/scripts/install-program.sh"),
                                           QStringLiteral(VENDRA_EXECUTABLE), program});
    if (!install.waitForFinished(120000) || install.exitCode() != 0) {
        state.SkipWithError("the program could not be installed");
        return;
    }
    // Done before the first start, so that measuring here does not compete with the program being
    // timed. It also ensures the goods file has been written.
    const double road = roadOf200k();
    std::vector<double> starts;
    int run = 0;
    for (auto _ : state) {
        QString why;
        const double ms = timeDeskStart(program, dir.filePath(QStringLiteral("start%1").arg(run++)), line, &why);
        if (ms < 0) {
            state.SkipWithError(why.toStdString().c_str());
            return;
        }
        starts.push_back(ms);
        // In seconds, so 850 ms is passed as 0.85. Copying files and cleaning up around a start
        // stay out of the reported time.
        state.SetIterationTime(ms / 1e3);
    }
    std::sort(starts.begin(), starts.end());
    // With 7 starts this is index 3, the fourth fastest, so a single slow start does not move it.
    const double median = starts[starts.size() / 2];
    state.counters["start_ms_min"] = starts.front();
    state.counters["start_ms"] = median;
    state.counters["start_ms_max"] = starts.back();
    state.counters["road_ms"] = road;
    state.counters["program_MB"] = double(QFileInfo(program).size()) / 1e6;
    // The limit is not divided in here, unlike the other ratios: 900 ms against a road of 800 ms
    // shows 1.125, to be held against 1.2.
    state.counters["ratio"] = median / road;
    std::fprintf(stderr,
                 "real desk with 200000 goods, exec to \"Информация о товарах успешно обновлена.\": min %.0f, "
                 "median %.0f, max %.0f ms of %d starts; the same file's road here %.0f ms; ratio %.2f (limit %.1f) %s\n",
                 starts.front(), median, starts.back(), int(starts.size()), road, median / road, kDeskStartLimitRatio,
                 median / road <= kDeskStartLimitRatio ? "OK" : "OVER");
}

} // namespace

// The order counts, as benchmarks run as registered: 200,000 goods first, then 1,000,000, which is
// compared with it, then the start-up, which reuses the first road.
BENCHMARK(BM_ParseAndActivate)->Arg(200000)->Arg(1000000)->Iterations(3)->Unit(benchmark::kMillisecond);
// Manual time makes the benchmark report what SetIterationTime was given, and the fixed iteration
// count makes each iteration one start.
BENCHMARK(BM_RealDeskStartUp)->Iterations(kDeskStarts)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
