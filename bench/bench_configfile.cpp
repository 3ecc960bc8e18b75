// Reading a 5,000-line settings file and every value in it through the getters.
#include "core/configfile.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Each section is a header, 98 keys and a closing comment, 100 lines in all, so 50 sections give
// the 5,000.
const int kSections = 50;
const int kKeysPerSection = 98; // with headers, blank and comment lines: 5,000 lines

struct Fixture
{
    QTemporaryDir dir;
    QString path;
    int lines = 0;

    Fixture()
    {
        QByteArray text;
        for (int s = 0; s < kSections; ++s) {
            text += "[SECTION_" + QByteArray::number(s) + "]\n";
            ++lines;
            for (int k = 0; k < kKeysPerSection; ++k) {
                // Section 3, Key7 holds 3007, so a value tells which section and key it came from.
                text += "Key" + QByteArray::number(k) + " = " + QByteArray::number(s * 1000 + k);
                // Keys 0, 10 and so on to 90 carry a trailing comment, which the reader meets
                // behind a value.
                text += (k % 10 == 0) ? " # comment\n" : "\n";
                ++lines;
            }
            text += "; section end\n";
            ++lines;
        }
        path = dir.filePath(QStringLiteral("config.ini"));
        // The file is flushed and closed when f goes out of scope here, before a benchmark reads
        // it.
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(text);
    }
};

Fixture &fixture()
{
    // Built on first use and shared by both benchmarks; the folder goes when the program ends.
    static Fixture f;
    return f;
}

void BM_ConfigFileLoad(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        ConfigFile config(QStringLiteral("Windows-1251"));
        benchmark::DoNotOptimize(config.init(f.path));
    }
    state.counters["lines"] = f.lines;
    state.SetItemsProcessed(state.iterations() * f.lines);
}
BENCHMARK(BM_ConfigFileLoad)->Unit(benchmark::kMillisecond);

void BM_ConfigFileLoadReadAndDump(benchmark::State &state)
{
    Fixture &f = fixture();
    // Written beside the input under another name, so the next iteration still reads the original
    // lines.
    const QString dump = f.dir.filePath(QStringLiteral("current.ini"));
    // The names are built before the loop to keep their formatting out of the measured time.
    QStringList sections, keys;
    for (int s = 0; s < kSections; ++s)
        sections << QStringLiteral("SECTION_%1").arg(s);
    for (int k = 0; k < kKeysPerSection; ++k)
        keys << QStringLiteral("Key%1").arg(k);
    for (auto _ : state) {
        ConfigFile config(QStringLiteral("Windows-1251"));
        config.init(f.path);
        // Adding the values up gives the getters' results a use, so the calls cannot be optimised
        // away.
        qint64 sum = 0;
        for (const QString &s : sections)
            for (const QString &k : keys)
                sum += config.getInt(s, k, 0);
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(config.dumpToFile(dump));
    }
    state.counters["lines"] = f.lines;
}
BENCHMARK(BM_ConfigFileLoadReadAndDump)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
