/*
 * Models what a file store has made durable and restarts the store on what a power cut could leave
 * behind. The backend passes each call to the real one, then mirrors it on numbered nodes: a node
 * holds synced content, current content and the unsynced changes between them, while two name maps
 * hold the current and the synced folder entries. Each mirrored change ends in a step, which
 * compares the model with the disk and then calls the hook. The test run uses that hook to build
 * one image per kind of loss, restore a store from it and check the record number it reports.
 */
#include "support/powercut.h"

#include "support/testsupport.h"

#include "core/durablefile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <fcntl.h>

namespace powercut {

namespace {

// The parent of "a/b/c" is "a/b" and that of "a" is ".", the same spelling relative() gives the
// root, so syncing the root folder finds its top-level files.
QString parentOf(const QString &relative)
{
    const int slash = relative.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QStringLiteral(".") : relative.left(slash);
}

// Works on the text of the path only: symbolic links are not resolved, so a file reached through
// another spelling of the root counts as outside it.
QString cleanAbsolute(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// Every file under root, by relative path.
QMap<QString, QByteArray> filesUnder(const QString &root)
{
    QMap<QString, QByteArray> files;
    // Hidden files must be listed too: a dot file made through the backend would otherwise be in
    // the model but not in this map, and step() would report it as an outside change.
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(root).relativeFilePath(path), testsupport::readAll(path));
    }
    return files;
}

QStringList foldersUnder(const QString &root)
{
    QStringList folders;
    QDirIterator it(root, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        folders << QDir(root).relativeFilePath(it.next());
    return folders;
}

} // namespace

// Each step is tried with the losses listed here, so a new enumerator has to be added to this list
// as well as to lossName() and image().
const Loss kLosses[] = {Loss::Everything, Loss::DataLost, Loss::Half, Loss::TornLast};

QString lossName(Loss loss)
{
    switch (loss) {
    case Loss::Everything: return QStringLiteral("all unsynced lost");
    case Loss::DataLost: return QStringLiteral("folder changes and truncations kept, unsynced data lost");
    case Loss::Half: return QStringLiteral("half of the unsynced bytes kept");
    case Loss::TornLast: return QStringLiteral("last unsynced write torn");
    }
    return QString();
}

bool Image::materialise(const QString &folder) const
{
    QDir root(folder);
    // Folders come first so that empty ones exist too; the mkpath below covers a file whose folder
    // is not in the list.
    for (const QString &f : folders) {
        if (!root.mkpath(f))
            return false;
    }
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        const QString path = root.filePath(it.key());
        if (!root.mkpath(parentOf(it.key())) || !testsupport::writeAll(path, it.value()))
            return false;
    }
    return true;
}

Backend::Backend(const QString &root)
    : m_root(cleanAbsolute(root))
{
    const QMap<QString, QByteArray> files = filesUnder(m_root);
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        // What is there at the start is both synced and current, with nothing pending. Both maps
        // then refer to the same node until a rename, removal or replacement separates them.
        m_nodes.push_back(Node{it.value(), it.value(), {}});
        m_live.insert(it.key(), int(m_nodes.size()) - 1);
    }
    m_durable = m_live;
}

QString Backend::relative(const QString &path) const
{
    const QString clean = cleanAbsolute(path);
    if (clean == m_root)
        return QStringLiteral(".");
    // The slash keeps siblings out: with the root "/t/live", the path "/t/live2/x" is not inside.
    if (clean.startsWith(m_root + QLatin1Char('/')))
        return clean.mid(m_root.size() + 1);
    return QString();
}

// Replays one change on a file's content. A negative limit writes all the bytes; otherwise only
// that many from the front, which is how a torn write is made.
void Backend::apply(QByteArray &data, const Change &change, qint64 limit)
{
    if (change.truncateTo >= 0) {
        const int old = data.size();
        data.resize(int(change.truncateTo));
        // resize() leaves added bytes uninitialised, while a file grown by truncation reads as
        // zeros there.
        if (data.size() > old)
            std::fill(data.begin() + old, data.end(), '\0');
        return;
    }
    const QByteArray bytes = limit >= 0 ? change.bytes.left(int(limit)) : change.bytes;
    const int end = int(change.offset) + bytes.size();
    // A write past the end leaves a gap of zeros: "xy" at offset 5 of "abc" grows it to 7 bytes,
    // with zeros at 3 and 4.
    if (data.size() < end) {
        const int old = data.size();
        data.resize(end);
        std::fill(data.begin() + old, data.end(), '\0');
    }
    std::copy(bytes.cbegin(), bytes.cend(), data.begin() + int(change.offset));
}

void Backend::step(const QString &text)
{
    // Whatever changed on the disk without this backend would be missing
    // from every image: the files must be just what the model says.
    const QMap<QString, QByteArray> onDisk = filesUnder(m_root);
    QMap<QString, QByteArray> modelled;
    for (auto it = m_live.cbegin(); it != m_live.cend(); ++it)
        modelled.insert(it.key(), m_nodes[size_t(it.value())].live);
    if (onDisk != modelled) {
        QStringList names;
        for (auto it = onDisk.cbegin(); it != onDisk.cend(); ++it) {
            // value() gives an empty array for an unknown name, which equals the content of an
            // empty file, so contains() is needed to notice a new empty file.
            if (modelled.value(it.key()) != it.value() || !modelled.contains(it.key()))
                names << it.key();
        }
        for (auto it = modelled.cbegin(); it != modelled.cend(); ++it) {
            if (!onDisk.contains(it.key()))
                names << it.key();
        }
        outside << QStringLiteral("before '%1': %2").arg(text, names.join(QStringLiteral(", ")));
        // Adopted as on the disk, so one bypass is reported once.
        for (const QString &name : names) {
            if (onDisk.contains(name)) {
                m_nodes.push_back(Node{onDisk.value(name), onDisk.value(name), {}});
                m_live.insert(name, int(m_nodes.size()) - 1);
                m_durable.insert(name, int(m_nodes.size()) - 1);
            } else {
                m_live.remove(name);
                m_durable.remove(name);
            }
        }
    }
    // Called last, when the model matches the disk, because the hook builds its images from the
    // model.
    if (onStep)
        onStep(text);
}

int Backend::open(const QString &path, int flags, mode_t mode)
{
    const QString rel = relative(path);
    // Has to be asked before the real open, which may itself create the file.
    const bool existed = QFileInfo::exists(path);
    const int fd = FileBackend::open(path, flags, mode);
    if (fd < 0 || rel.isEmpty())
        return fd;
    if ((flags & O_DIRECTORY) || QFileInfo(path).isDir()) {
        // Folder handles are kept so that a later sync of the descriptor can make the folder's
        // entries durable.
        m_handles.insert(fd, Handle{-1, rel, 0});
        return fd;
    }
    int node = m_live.value(rel, -1);
    const bool created = node < 0;
    if (created) {
        if (existed)
            outside << QStringLiteral("'%1' was made without the file backend").arg(rel);
        // The new node is entered in the live map only: until its folder is synced, a cut that
        // loses everything unsynced leaves no such file, even if its data was synced.
        m_nodes.push_back(Node());
        node = int(m_nodes.size()) - 1;
        m_live.insert(rel, node);
    }
    m_handles.insert(fd, Handle{node, rel, 0});
    const bool truncated = (flags & O_TRUNC) && (flags & (O_WRONLY | O_RDWR));
    if (truncated) {
        Change change;
        change.truncateTo = 0;
        Node &n = m_nodes[size_t(node)];
        apply(n.live, change);
        n.pending.append(change);
    }
    // Opening an existing file without truncating it changes nothing a cut could show, so it makes
    // no step.
    if (created || truncated)
        step(QStringLiteral("%1 '%2'").arg(created ? QStringLiteral("create") : QStringLiteral("truncate"), rel));
    return fd;
}

qint64 Backend::write(int fd, const char *data, qint64 size)
{
    const qint64 n = FileBackend::write(fd, data, size);
    auto it = m_handles.find(fd);
    if (n <= 0 || it == m_handles.end() || it->node < 0)
        return n;
    Change change;
    change.offset = it->position;
    // Only the n bytes really written are recorded, which may be fewer than asked for.
    change.bytes = QByteArray(data, int(n));
    Node &node = m_nodes[size_t(it->node)];
    apply(node.live, change);
    node.pending.append(change);
    // The model keeps its own write position: writes of 10 and then 5 bytes are recorded at
    // offsets 0 and 10.
    it->position += n;
    step(QStringLiteral("write %1 bytes at %2 of '%3'").arg(n).arg(change.offset).arg(it->path));
    return n;
}

bool Backend::truncate(int fd, qint64 size)
{
    if (!FileBackend::truncate(fd, size))
        return false;
    auto it = m_handles.find(fd);
    if (it == m_handles.end() || it->node < 0)
        return true;
    Change change;
    change.truncateTo = size;
    Node &node = m_nodes[size_t(it->node)];
    apply(node.live, change);
    node.pending.append(change);
    step(QStringLiteral("truncate '%1' to %2").arg(it->path).arg(size));
    return true;
}

// Syncing a file secures its content but not its name; syncing a folder secures the names directly
// in it but not their content. A store needs both for a new file to survive every loss.
bool Backend::sync(int fd)
{
    if (!FileBackend::sync(fd))
        return false;
    auto it = m_handles.find(fd);
    if (it == m_handles.end())
        return true;
    if (it->node >= 0) {
        Node &node = m_nodes[size_t(it->node)];
        node.durable = node.live;
        node.pending.clear();
        step(QStringLiteral("sync '%1'").arg(it->path));
        return true;
    }
    const QString folder = it->path;
    // Names from both maps are needed: the live ones to add or repoint entries, the durable ones
    // to drop entries since removed or renamed away.
    QStringList names = m_live.keys() + m_durable.keys();
    names.removeDuplicates();
    for (const QString &name : names) {
        if (parentOf(name) != folder)
            continue;
        if (m_live.contains(name))
            m_durable.insert(name, m_live.value(name));
        else
            m_durable.remove(name);
    }
    step(QStringLiteral("sync folder '%1'").arg(folder));
    return true;
}

bool Backend::close(int fd)
{
    // Forgotten before the real close, as the system may give the same number to the next file
    // opened. Closing syncs nothing: pending changes stay with the node.
    m_handles.remove(fd);
    return FileBackend::close(fd);
}

bool Backend::rename(const QString &from, const QString &to)
{
    if (!FileBackend::rename(from, to))
        return false;
    const QString relFrom = relative(from);
    const QString relTo = relative(to);
    if (relFrom.isEmpty() || relTo.isEmpty() || !m_live.contains(relFrom))
        return true;
    // Only the live name moves. A replaced file's node stays in m_nodes, so the durable map can
    // still lead to the old content until the folder is synced.
    m_live.insert(relTo, m_live.take(relFrom));
    step(QStringLiteral("rename '%1' to '%2'").arg(relFrom, relTo));
    return true;
}

bool Backend::remove(const QString &path)
{
    if (!FileBackend::remove(path))
        return false;
    const QString rel = relative(path);
    // The durable entry stays, so the file comes back after a cut that loses folder changes.
    if (rel.isEmpty() || !m_live.remove(rel))
        return true;
    step(QStringLiteral("remove '%1'").arg(rel));
    return true;
}

Image Backend::image(Loss loss) const
{
    Image out;
    out.folders = foldersUnder(m_root);
    if (loss == Loss::Everything) {
        for (auto it = m_durable.cbegin(); it != m_durable.cend(); ++it)
            out.files.insert(it.key(), m_nodes[size_t(it.value())].durable);
        return out;
    }
    for (auto it = m_live.cbegin(); it != m_live.cend(); ++it) {
        const Node &node = m_nodes[size_t(it.value())];
        // The other losses take the current names but start from synced content. If 10 unsynced
        // bytes went to a new file that was then renamed over "a", DataLost leaves "a" empty.
        QByteArray data = node.durable;
        if (loss == Loss::DataLost) {
            // Truncations are changes of the file's size, kept like folder
            // changes; the data written since the last sync is gone.
            for (const Change &c : node.pending) {
                if (c.truncateTo >= 0)
                    apply(data, c);
            }
        } else if (loss == Loss::Half) {
            qint64 budget = 0;
            for (const Change &c : node.pending)
                budget += c.bytes.size();
            // Bytes are kept in write order: of writes of 4 and 12 bytes the budget is 8, so the
            // first stays whole and the second keeps 4. Truncations cost nothing, but those after
            // the cut-off write are not replayed.
            budget /= 2;
            for (const Change &c : node.pending) {
                if (c.truncateTo >= 0) {
                    apply(data, c);
                    continue;
                }
                const qint64 take = std::min<qint64>(budget, c.bytes.size());
                apply(data, c, take);
                budget -= take;
                if (take < c.bytes.size())
                    break;
            }
        } else {
            // Stays -1 when no write is pending, so no change is torn. Otherwise a last write of 9
            // bytes keeps 4, and truncations after it still apply.
            int lastWrite = -1;
            for (int i = 0; i < node.pending.size(); ++i) {
                if (node.pending[i].truncateTo < 0)
                    lastWrite = i;
            }
            for (int i = 0; i < node.pending.size(); ++i)
                apply(data, node.pending[i], i == lastWrite ? node.pending[i].bytes.size() / 2 : -1);
        }
        out.files.insert(it.key(), data);
    }
    return out;
}

Report run(Subject &subject, int saves)
{
    Report report;
    testsupport::ScratchDir work;
    const QString live = work.file(QStringLiteral("live"));
    QDir().mkpath(live);
    Backend backend(live);
    int saving = 0; // the opening, which may write the empty store
    bool finished = false;
    int cut = 0;
    const auto restartAll = [&](const QString &step) {
        for (const Loss loss : kLosses) {
            const Image image = backend.image(loss);
            const QString folder = work.file(QStringLiteral("cut%1").arg(++cut));
            // The recording backend is taken out during the restart; otherwise the restored
            // store's own file changes would reach it and its steps would call this function
            // again.
            FileBackend *previous = FileBackend::install(nullptr);
            // A folder that could not be built thus counts as a damaged store and becomes a fault.
            int restored = Subject::kDamaged;
            bool setAside = false;
            if (QDir().mkpath(folder) && image.materialise(folder)) {
                restored = subject.restore(folder);
                setAside = !foldersUnder(folder).filter(QRegularExpression(
                    QStringLiteral("(^|/)") + DurableFile::asidePrefix())).isEmpty();
            }
            FileBackend::install(previous);
            QDir(folder).removeRecursively();
            ++report.restarts;
            // During save 2, records 1 and 2 are both allowed; during save 1, nothing or record 1.
            // Once finished, only the last record is. kDamaged is -1 and never matches.
            const bool allowed = saving == 0 ? restored == Subject::kEmpty
                                             : restored == saving || (!finished && restored == saving - 1);
            const QString where = QStringLiteral("%1, %2, after %3, %4")
                                      .arg(subject.name(),
                                           saving == 0 ? QStringLiteral("opening") : QStringLiteral("save %1").arg(saving),
                                           step, lossName(loss));
            if (!allowed) {
                report.faults << where + QStringLiteral(": restored ")
                        + (restored == Subject::kEmpty     ? QStringLiteral("nothing")
                           : restored == Subject::kDamaged ? QStringLiteral("a damaged store")
                                                           : QStringLiteral("record %1").arg(restored));
            } else if (setAside) {
                // Nothing was lost, yet the restart took the files for damaged.
                report.faults << where + QStringLiteral(": files set aside as damaged");
            }
        }
    };
    backend.onStep = [&](const QString &step) {
        ++report.steps;
        restartAll(step);
    };

    FileBackend *previous = FileBackend::install(&backend);
    if (!subject.open(live)) {
        // The previous backend must be back before returning, since the installed one is local to
        // this function.
        FileBackend::install(previous);
        report.faults << QStringLiteral("%1: the store could not be opened").arg(subject.name());
        return report;
    }
    // With saves at 2 this writes records 1, 2 and 3. The number is set before the save, so the
    // steps within it are judged against the right record.
    for (int n = 1; n <= saves + 1; ++n) {
        saving = n;
        if (!subject.save(n))
            report.faults << QStringLiteral("%1: save %2 failed").arg(subject.name()).arg(n);
    }
    finished = true;
    // Called directly, as no file change follows the last save to trigger it; with finished set,
    // the record before is no longer accepted.
    restartAll(QStringLiteral("the last save"));
    FileBackend::install(previous);
    for (const QString &o : backend.outside)
        report.faults << QStringLiteral("%1: changed without the file backend %2").arg(subject.name(), o);
    return report;
}

} // namespace powercut
