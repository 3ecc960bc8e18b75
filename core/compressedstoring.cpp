#include "core/compressedstoring.h"

#include "core/zlibdevice.h"

CompressedStoring::CompressedStoring(const QString &path)
{
    if (!path.isEmpty())
        setName(path);
}

QIODevice *CompressedStoring::createFilter(QIODevice &file)
{
    return new ZlibDevice(&file, kLevel, kBufferSize);
}
