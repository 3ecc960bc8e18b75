#pragma once

#include <QObject>

// A widget's children outlive its own destructor: the base class deletes
// them, and on the way (hiding the window deactivates its input lines) they
// still signal it. A widget whose children's signals reach its own slots or
// signals cuts those connections first, while it is whole.
namespace teardown {

inline void disconnectChildren(QObject *owner)
{
    for (QObject *child : owner->findChildren<QObject *>())
        QObject::disconnect(child, nullptr, owner, nullptr);
}

} // namespace teardown
