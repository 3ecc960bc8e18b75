#pragma once

#include "core/refhandle.h"
#include "reportsystem/basedocument.h"

#include <QByteArray>
#include <QList>

#include <memory>

// One stored document of the shift. A document never changes once it is
// stored, so its BSON object and its "doc" element as it stands in the
// shift's XML report are built once, when it is added; only the sent flag
// moves (under the storage's lock). Entries are shared by pointer, so a
// copy of the list costs no copy of an entry and the document's handle is
// never copied across threads.
struct DocEntry
{
    Ref_handle<BaseDocument> doc;
    int docnum = 0;
    bool sent = false;
    // Empty when the document gives no storable object (logged when built).
    QByteArray bson;
    // "\n    <doc ...>...</doc>": the element indented as inside "documents".
    QByteArray xml;
};

using DocEntryPtr = std::shared_ptr<DocEntry>;
using DocEntryList = QList<DocEntryPtr>;
