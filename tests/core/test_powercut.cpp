// Every record store, cut off at every step of its first save and two more:
// the store started on what the cut leaves holds the last saved record or
// the one being saved.

#include "core/backendfile.h"
#include "core/basestoring.h"
#include "core/compressedstoring.h"
#include "core/durablefile.h"
#include "core/logwriter.h"
#include "core/safestorage.h"
#include "core/uniqueid.h"
#include "core/unsentfile.h"
#include "support/powercut.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <memory>
#include <random>

using powercut::Subject;

namespace {

// Record n's bytes: big enough that a save takes several writes.
QByteArray recordBytes(int n, int size = 150000)
{
    std::mt19937 random{unsigned(n)};
    QByteArray bytes(size, '\0');
    for (char &c : bytes)
        c = char(random());
    return bytes;
}

template <typename Store>
class RecordFileSubject : public Subject
{
public:
    explicit RecordFileSubject(const char *name) : m_name(QString::fromLatin1(name)) {}
    QString name() const override { return m_name; }
    bool open(const QString &folder) override
    {
        m_store = std::make_unique<Store>();
        return m_store->setName(folder + QStringLiteral("/record"));
    }
    bool save(int n) override
    {
        if (!m_store->beginWrite())
            return false;
        m_store->writeStream() << qint32(n) << recordBytes(n);
        return m_store->endWrite();
    }
    int restore(const QString &folder) override
    {
        Store store;
        store.setName(folder + QStringLiteral("/record"));
        if (store.currentGeneration() < 0)
            return kEmpty;
        if (!store.beginRead())
            return kDamaged;
        qint32 n = 0;
        QByteArray bytes;
        store.readStream() >> n >> bytes;
        const bool ok = store.readStream().status() == QDataStream::Ok && bytes == recordBytes(n);
        store.endRead();
        return ok ? n : kDamaged;
    }

private:
    QString m_name;
    std::unique_ptr<Store> m_store;
};

class BytesRecord : public SafeStorage
{
public:
    BytesRecord() : SafeStorage(nullptr, 1) {}
    QByteArray bytes;
    bool clear() override
    {
        bytes.clear();
        return SafeStorage::clear();
    }
    bool readPayload(QDataStream &file, QDataStream &, quint16 version) override
    {
        file >> bytes;
        return version == 1;
    }
    void writePayload(QDataStream &file, QDataStream &) override { file << bytes; }
};

class SafeStorageSubject : public Subject
{
public:
    QString name() const override { return QStringLiteral("SafeStorage"); }
    bool open(const QString &folder) override
    {
        m_store = std::make_unique<BytesRecord>();
        m_store->init(folder + QStringLiteral("/safe"));
        return true;
    }
    bool save(int n) override
    {
        m_store->bytes = QByteArray::number(n) + ':' + recordBytes(n);
        return m_store->save();
    }
    int restore(const QString &folder) override
    {
        BytesRecord store;
        // False also for a new store; a damaged one has its files set aside.
        store.init(folder + QStringLiteral("/safe"));
        if (!QDir(folder + QStringLiteral("/safe")).entryList({DurableFile::asidePrefix() + QLatin1Char('*')}, QDir::Dirs).isEmpty())
            return kDamaged;
        if (store.bytes.isEmpty())
            return kEmpty;
        const int n = store.bytes.left(store.bytes.indexOf(':')).toInt();
        return store.bytes == QByteArray::number(n) + ':' + recordBytes(n) ? n : kDamaged;
    }

private:
    std::unique_ptr<BytesRecord> m_store;
};

// Record n is a queue of n requests.
class UnsentFileSubject : public Subject
{
public:
    QString name() const override { return QStringLiteral("UnsentFile"); }
    bool open(const QString &folder) override { return m_queue.open(QStringLiteral("unsent.dat"), folder + "/queue"); }
    bool save(int n) override
    {
        m_queue.requests().clear();
        for (int i = 0; i < n; ++i)
            m_queue.requests().append(recordBytes(n * 10 + i, 30000));
        return m_queue.save();
    }
    int restore(const QString &folder) override
    {
        UnsentFile<QByteArray> queue;
        if (!queue.open(QStringLiteral("unsent.dat"), folder + "/queue"))
            return kDamaged;
        const int n = queue.requests().size();
        for (int i = 0; i < n; ++i) {
            if (queue.requests().at(i) != recordBytes(n * 10 + i, 30000))
                return kDamaged;
        }
        return n;
    }

private:
    UnsentFile<QByteArray> m_queue;
};

// Record n is the counter's value n: a restart must never hand out a
// number that was given before the cut.
template <typename Counter>
class CounterSubject : public Subject
{
public:
    explicit CounterSubject(const char *name) : m_name(QString::fromLatin1(name)) {}
    QString name() const override { return m_name; }
    bool open(const QString &folder) override
    {
        m_counter = std::make_unique<Counter>(0);
        return m_counter->setStoragePath(folder + QStringLiteral("/counter"));
    }
    bool save(int n) override
    {
        bool failed = false;
        QObject::connect(m_counter.get(), &BaseUniqueId::signalWriteError, [&failed] { failed = true; });
        m_counter->increment();
        QObject::disconnect(m_counter.get(), &BaseUniqueId::signalWriteError, nullptr, nullptr);
        return !failed && m_counter->value() == unsigned(n);
    }
    int restore(const QString &folder) override
    {
        Counter counter(0); // 0 is below every counter's range: no record
        counter.setStoragePath(folder + QStringLiteral("/counter"));
        return int(counter.value());
    }

private:
    QString m_name;
    std::unique_ptr<Counter> m_counter;
};

class PowerCutTest : public ::testing::TestWithParam<const char *>
{
protected:
    void SetUp() override
    {
        LogWriter::setDirectory(logs.path());
        LogWriter::setProgramName(QStringLiteral("vendra"));
    }
    void TearDown() override { LogWriter::setProgramName(QString()); }
    testsupport::ScratchDir logs;
};

std::unique_ptr<Subject> makeSubject(const QString &name)
{
    if (name == QLatin1String("BaseStoring"))
        return std::make_unique<RecordFileSubject<BaseStoring>>("BaseStoring");
    if (name == QLatin1String("CompressedStoring"))
        return std::make_unique<RecordFileSubject<CompressedStoring>>("CompressedStoring");
    if (name == QLatin1String("SafeStorage"))
        return std::make_unique<SafeStorageSubject>();
    if (name == QLatin1String("UnsentFile"))
        return std::make_unique<UnsentFileSubject>();
    if (name == QLatin1String("ShiftDocCounter"))
        return std::make_unique<CounterSubject<ShiftDocCounter>>("ShiftDocCounter");
    if (name == QLatin1String("AutoVoidCounter"))
        return std::make_unique<CounterSubject<AutoVoidCounter>>("AutoVoidCounter");
    return nullptr;
}

TEST_P(PowerCutTest, EveryCutLeavesTheLastRecordOrTheOneBeingSaved)
{
    const std::unique_ptr<Subject> subject = makeSubject(QString::fromLatin1(GetParam()));
    ASSERT_TRUE(subject);
    const powercut::Report report = powercut::run(*subject);
    EXPECT_TRUE(report.faults.isEmpty()) << report.faults.join(QLatin1Char('\n')).toStdString();
    // Each of the three saves has its steps, each step its four cuts.
    EXPECT_GE(report.steps, 3 * 4);
    EXPECT_EQ(report.restarts, 4 * (report.steps + 1));
}

INSTANTIATE_TEST_SUITE_P(Stores, PowerCutTest,
                         ::testing::Values("BaseStoring", "CompressedStoring", "SafeStorage", "UnsentFile",
                                           "ShiftDocCounter", "AutoVoidCounter"));

// The harness itself: two ways of saving that a cut does break.
class NaiveSubject : public Subject
{
public:
    enum Way { InPlace, RenameUnsynced };
    explicit NaiveSubject(Way way) : m_way(way) {}
    QString name() const override { return m_way == InPlace ? QStringLiteral("in place") : QStringLiteral("unsynced rename"); }
    bool open(const QString &folder) override
    {
        m_path = folder + QStringLiteral("/naive");
        return true;
    }
    bool save(int n) override
    {
        const QByteArray bytes = QByteArray::number(n) + ':' + recordBytes(n);
        BackendFile file(m_way == InPlace ? m_path : m_path + QStringLiteral(".tmp"));
        if (!file.create(O_CREAT | O_TRUNC) || file.write(bytes) != bytes.size())
            return false;
        if (m_way == InPlace && !file.sync())
            return false;
        file.close();
        if (m_way == InPlace)
            return file.error() == 0;
        if (!FileBackend::current().rename(file.fileName(), m_path))
            return false;
        const int fd = FileBackend::current().open(QFileInfo(m_path).absolutePath(), O_RDONLY | O_DIRECTORY, 0);
        const bool ok = fd >= 0 && FileBackend::current().sync(fd);
        FileBackend::current().close(fd);
        return ok;
    }
    int restore(const QString &folder) override
    {
        const QByteArray bytes = testsupport::readAll(folder + QStringLiteral("/naive"));
        if (bytes.isEmpty())
            return kEmpty;
        const int n = bytes.left(bytes.indexOf(':')).toInt();
        return bytes == QByteArray::number(n) + ':' + recordBytes(n) ? n : kDamaged;
    }

private:
    Way m_way;
    QString m_path;
};

TEST(PowerCutHarness, CatchesSavesThatACutBreaks)
{
    struct Case { NaiveSubject::Way way; powercut::Loss caughtBy; };
    const Case cases[] = {
        {NaiveSubject::InPlace, powercut::Loss::DataLost},       // the truncation reached the disk, the data did not
        {NaiveSubject::InPlace, powercut::Loss::Half},
        {NaiveSubject::InPlace, powercut::Loss::TornLast},
        {NaiveSubject::RenameUnsynced, powercut::Loss::Everything}, // the new name points at lost data
    };
    for (const Case &c : cases) {
        NaiveSubject subject(c.way);
        SCOPED_TRACE(subject.name().toStdString());
        const powercut::Report report = powercut::run(subject);
        const QStringList caught = report.faults.filter(powercut::lossName(c.caughtBy));
        EXPECT_FALSE(caught.isEmpty()) << report.faults.join(QLatin1Char('\n')).toStdString();
    }
}

TEST(PowerCutHarness, ReportsChangesMadeWithoutTheBackend)
{
    class Bypass : public Subject
    {
    public:
        QString name() const override { return QStringLiteral("QFile"); }
        bool open(const QString &folder) override
        {
            m_path = folder + QStringLiteral("/plain");
            return true;
        }
        bool save(int n) override
        {
            // A plain QFile write, then one change through the backend.
            if (!testsupport::writeAll(m_path, QByteArray::number(n)))
                return false;
            BackendFile marker(m_path + QStringLiteral(".mark"));
            return marker.create(O_CREAT | O_TRUNC);
        }
        int restore(const QString &) override { return kEmpty; }

    private:
        QString m_path;
    };
    Bypass subject;
    const powercut::Report report = powercut::run(subject);
    EXPECT_FALSE(report.faults.filter(QStringLiteral("changed without the file backend")).isEmpty())
        << report.faults.join(QLatin1Char('\n')).toStdString();
}

} // namespace
