#pragma once

// What a power cut leaves of a store's files. The backend does every change
// on the disk, so the store under test runs as usual, and keeps beside it,
// per file, what has reached the disk for sure (synced data, synced folder
// entries) and what has not. After every step of a save it builds the
// folders a cut at that moment may leave, starts a new store on each and
// checks what it restores.

#include "core/filebackend.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace powercut {

// What a cut keeps of the data the store handed the system but did not sync.
enum class Loss {
    Everything, // all unsynced data and folder changes are lost
    DataLost,   // folder changes and truncations stay, all unsynced data is lost
    Half,       // folder changes stay; of each file's unsynced writes, the first half of the bytes
    TornLast,   // folder changes stay; each file's unsynced writes, the last one torn in half
};

QString lossName(Loss loss);

// The files (paths relative to the root) and folders a cut leaves.
struct Image
{
    QMap<QString, QByteArray> files;
    QStringList folders;
    // Writes the image into folder, which must be empty.
    bool materialise(const QString &folder) const;
};

class Backend : public FileBackend
{
public:
    // Models the files under root; what is there now counts as on the disk.
    explicit Backend(const QString &root);

    int open(const QString &path, int flags, mode_t mode) override;
    qint64 write(int fd, const char *data, qint64 size) override;
    bool truncate(int fd, qint64 size) override;
    bool sync(int fd) override;
    bool close(int fd) override;
    bool rename(const QString &from, const QString &to) override;
    bool remove(const QString &path) override;

    // Called after every change that could matter to a cut, with its text.
    std::function<void(const QString &step)> onStep;

    Image image(Loss loss) const;

    // Files that changed on the disk without this backend (a store that
    // bypasses it could not be tested).
    QStringList outside;

private:
    struct Change
    {
        qint64 offset = 0;
        QByteArray bytes;
        qint64 truncateTo = -1; // a truncation instead of a write
    };
    struct Node
    {
        QByteArray durable;
        QByteArray live;
        QList<Change> pending;
    };
    struct Handle
    {
        int node = -1; // -1: a folder
        QString path;
        qint64 position = 0;
    };

    QString relative(const QString &path) const; // empty when outside root
    void step(const QString &text);
    static void apply(QByteArray &data, const Change &change, qint64 limit = -1);

    QString m_root;
    std::vector<Node> m_nodes;
    QMap<QString, int> m_live;    // relative path -> node
    QMap<QString, int> m_durable; // as the folders on the disk hold it
    QHash<int, Handle> m_handles;
};

// A store under test; its records are named by numbers 1, 2, 3 ...
class Subject
{
public:
    virtual ~Subject() = default;
    virtual QString name() const = 0;
    // Opens the live store in folder (empty at first).
    virtual bool open(const QString &folder) = 0;
    // Saves record n in the live store.
    virtual bool save(int n) = 0;
    // Starts a new store on folder as after a restart: the number of the
    // record it holds, kEmpty or kDamaged.
    virtual int restore(const QString &folder) = 0;

    static constexpr int kEmpty = 0; // the record before record 1
    static constexpr int kDamaged = -1;
};

struct Report
{
    int steps = 0;       // steps of the saves under test
    int restarts = 0;    // stores started on a cut's leftovers
    QStringList faults;  // every restart that gave neither allowed record
};

// Under the backend, opens the subject in a scratch folder, then saves
// records 1 .. saves + 1: the first into the new store, then the
// consecutive saves. At every step of the opening a restart on each cut's
// leftovers must find an empty store; at every step of save n, record n or
// n - 1 (kEmpty before the first); after the last save, that record.
Report run(Subject &subject, int saves = 2);

} // namespace powercut
