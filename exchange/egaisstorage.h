#pragma once

#include "core/safestorage.h"

#include <QString>

namespace egais {

// The state of the current receipt's EGAIS document and its slip text, kept
// across restarts so a receipt restored after a crash is not posted twice.
// Every setter saves the whole record at once.
class Storage : public SafeStorage
{
    Q_OBJECT

public:
    static constexpr quint16 kVersion = 1;

    // The document's state.
    enum Status {
        NotRegistered = 0,  // also after a refusal
        Registered = 1,     // the sale or refund document was approved
        CancelPosted = 2,   // the cancelling document awaits its reply
        Cancelled = 3,      // the cancelling document was approved
    };

    explicit Storage(QObject *parent = nullptr);

    // Creates the folder for the owner only when it is missing, then loads
    // the record kept in it.
    bool open(const QString &folder);

    // Status 0 and no slip text, saved.
    bool reset();
    void setStatus(int status);
    void setSlipText(const QString &text);
    int status() const { return m_status; }
    QString slipText() const { return m_slipText; }

    bool clear() override;
    bool readPayload(QDataStream &file, QDataStream &digest, quint16 version) override;
    void writePayload(QDataStream &file, QDataStream &digest) override;

private:
    int m_status = NotRegistered;
    QString m_slipText;
};

} // namespace egais
