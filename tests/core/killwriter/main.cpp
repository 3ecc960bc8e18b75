// Writes numbered records into a store in an endless loop, announcing each
// committed one on stdout, until it is killed. Usage: killwriter MODE PATH.
// Each mode is one kind of store; add a row to kModes for another one.

#include "killwriter/killrecord.h"

#include "core/basestoring.h"
#include "core/compressedstoring.h"
#include "core/unsentfile.h"

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

void announce(const QByteArray &line)
{
    const QByteArray text = line + '\n';
    // Unbuffered: whatever was announced has reached the pipe before a kill.
    if (::write(STDOUT_FILENO, text.constData(), size_t(text.size())) != text.size())
        _exit(3);
}

// Store kinds that BaseStoring's streams serve directly.
template <typename Store>
int runRecordStore(const QString &path)
{
    Store store;
    if (!store.setName(path))
        return 2;
    quint32 last = 0;
    if (store.beginRead()) {
        if (!killrecord::read(store.readStream(), &last))
            return 4;
        store.endRead();
    }
    announce("ready " + QByteArray::number(last));
    for (quint32 k = last + 1;; ++k) {
        if (!store.beginWrite())
            return 5;
        killrecord::write(store.writeStream(), k);
        if (!store.endWrite())
            return 6;
        announce(QByteArray::number(k));
    }
}

// The unsent queue in the folder PATH, holding the newest record only.
int runUnsentQueue(const QString &path)
{
    UnsentFile<killrecord::Request> queue(killrecord::UNSENT_MAGIC, killrecord::UNSENT_VERSION);
    if (!queue.open(QString::fromLatin1(killrecord::unsentFileName()), path))
        return 2;
    const quint32 last = queue.requests().isEmpty() ? 0 : queue.requests().last().k;
    announce("ready " + QByteArray::number(last));
    for (quint32 k = last + 1;; ++k) {
        queue.requests() = {killrecord::Request{k}};
        if (!queue.save())
            return 6;
        announce(QByteArray::number(k));
    }
}

int runSafeStorage(const QString &path)
{
    killrecord::Storage store;
    store.init(path);
    announce("ready " + QByteArray::number(store.k));
    for (quint32 k = store.k + 1;; ++k) {
        store.k = k;
        if (!store.save())
            return 6;
        announce(QByteArray::number(k));
    }
}

struct Mode {
    const char *name;
    int (*run)(const QString &path);
};

const Mode kModes[] = {
    {"base", &runRecordStore<BaseStoring>},
    {"compressed", &runRecordStore<CompressedStoring>},
    {"unsent", &runUnsentQueue},
    {"safe", &runSafeStorage},
};

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s MODE PATH\n", argv[0]);
        return 1;
    }
    for (const Mode &m : kModes) {
        if (std::strcmp(m.name, argv[1]) == 0)
            return m.run(QString::fromLocal8Bit(argv[2]));
    }
    std::fprintf(stderr, "unknown mode %s\n", argv[1]);
    return 1;
}
