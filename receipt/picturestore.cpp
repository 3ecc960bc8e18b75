/*
 * Hands out picture bytes by name and falls back on a default picture, read once from the built-in
 * resources when the store is made.
 */
#include "receipt/picturestore.h"

#include <QFile>
#include <QMutexLocker>

// The resources of a static library are only linked in when referenced.
static void initReceiptResources()
{
    // Q_INIT_RESOURCE may not be used inside a namespace, so the function stays at global scope.
    Q_INIT_RESOURCE(receipt);
}

PictureStore::PictureStore()
{
    initReceiptResources();
    QFile file(QStringLiteral(":/resources/noimage.png"));
    // If the resource cannot be opened, the default stays an empty array.
    if (file.open(QIODevice::ReadOnly)) {
        m_defaultPicture = file.readAll();
        file.close();
    }
}

PictureStore::~PictureStore() = default;

QByteArray PictureStore::picture(const QString &name) const
{
    const auto it = m_pictures.constFind(name);
    return it == m_pictures.constEnd() ? m_defaultPicture : *it;
}

void PictureStore::setPicture(const QString &name, const QByteArray &bytes)
{
    m_pictures.insert(name, bytes);
}

void PictureStore::assignFrom(const PictureStore &other)
{
    QMutexLocker lock(&m_mutex);
    if (!m_pictures.isSharedWith(other.m_pictures))
        m_pictures = other.m_pictures;
}
