#pragma once

#include <QByteArray>
#include <QMap>
#include <QMutex>
#include <QString>

// Pictures of goods and goods categories by name, as encoded image bytes,
// with a built-in picture for every name it does not hold.
class PictureStore
{
public:
    PictureStore();
    ~PictureStore();
    PictureStore(const PictureStore &) = delete;
    PictureStore &operator=(const PictureStore &) = delete;

    QByteArray picture(const QString &name) const;
    void setPicture(const QString &name, const QByteArray &bytes);
    // Takes over the other store's pictures (shared, not copied); each store
    // keeps the default picture it read itself.
    void assignFrom(const PictureStore &other);

private:
    QMutex m_mutex;
    QByteArray m_defaultPicture;
    QMap<QString, QByteArray> m_pictures;
};
