#pragma once

#include <QObject>
#include <QStringList>

#include <optional>

// Tells whether every folder the cash desk writes to still has the
// configured amount of free space available to the program.
class SpaceChecker : public QObject
{
    Q_OBJECT

public:
    static constexpr quint64 DEFAULT_MINIMUM = 104857600; // 100 MiB

    explicit SpaceChecker(QObject *parent = nullptr);

    void setMinimum(quint64 bytes) { m_minimum = bytes; }
    void setMinFreeSpace(quint64 bytes) { setMinimum(bytes); }
    quint64 minimum() const { return m_minimum; }
    void addPath(const QString &folder) { m_folders.append(folder); }
    QStringList paths() const { return m_folders; }

    // False at the first folder below the minimum, or whose space cannot
    // be read (logged with the folder).
    bool check() const;

protected:
    // Space available to this program on the volume of the folder; a
    // folder not made yet is measured at its nearest existing parent.
    virtual std::optional<quint64> availableSpace(const QString &folder) const;

private:
    quint64 m_minimum = DEFAULT_MINIMUM;
    QStringList m_folders;
};
