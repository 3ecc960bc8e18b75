#pragma once

#include "core/basestoring.h"

// A record file whose data files are each one zlib stream (RFC 1950,
// level 6) of what the plain form writes, sequence number included. The
// index files stay uncompressed.
class CompressedStoring : public BaseStoring
{
public:
    static constexpr int kLevel = 6;
    static constexpr int kBufferSize = 65500;

    explicit CompressedStoring(const QString &path = QString());

protected:
    QIODevice *createFilter(QIODevice &file) override;
};
