#include "reportsystem/documentstorage.h"

DocumentStorage::DocumentStorage(QObject *parent)
    : QObject(parent)
{
}

DocumentStorage::~DocumentStorage() = default;

bool DocumentStorage::init(const QString &folder)
{
    Q_UNUSED(folder)
    return true;
}

void DocumentStorage::setReserveKeepDays(int days)
{
    m_reserveKeepDays = qBound(1, days, 180);
}

bool DocumentStorage::addDocument(BaseDocument *document)
{
    if (!document)
        return false;
    m_documents.emplace_back(document);
    return true;
}

const BaseDocument *DocumentStorage::documentAt(int index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    return m_documents[size_t(index)].get();
}
