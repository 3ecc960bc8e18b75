#pragma once

#include "support/testsupport.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QString>

#include <gtest/gtest.h>

// A zero-terminated UTF-8 string of a data file.
inline QByteArray z(const char *utf8)
{
    return QByteArray(utf8) + '\0';
}

// A data file around a payload, spelled out: header length, the metaData
// header, payload size, payload.
inline QByteArray containerOf(const QByteArray &payload, const QByteArray &serverHash = QByteArray())
{
    const QByteArray header = "<metaData><posFileHash>"
        + QCryptographicHash::hash(payload, QCryptographicHash::Md5).toHex() + "</posFileHash><serverFileHash>"
        + serverHash + "</serverFileHash><size>" + QByteArray::number(payload.size()) + "</size></metaData>";
    auto word = [](int v) {
        QByteArray b(4, '\0');
        for (int i = 0; i < 4; ++i)
            b[i] = char((quint32(v) >> (8 * i)) & 0xFF);
        return b;
    };
    return word(header.size()) + header + word(payload.size()) + payload;
}

// Runs a test in a scratch working folder, where "remote.ini" and
// "updater.dat" are written.
class WorkingFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_saved = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    }
    void TearDown() override { QDir::setCurrent(m_saved); }

    // Writes a data file into the scratch folder and returns its path.
    QString dataFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.file(name);
        EXPECT_TRUE(testsupport::writeAll(path, bytes));
        return path;
    }

    testsupport::ScratchDir m_dir;
    QString m_saved;
};
