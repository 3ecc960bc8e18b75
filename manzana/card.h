/*
 * Keeps a card as one of three alternative elements and derives the kind from whichever is
 * present, with no separate field that could disagree. set() clears all three before it writes
 * one, so changing the kind leaves no old identifier behind. write() and read() carry the kind and
 * its text through a data stream.
 */
#pragma once

#include "manzana/baseobject.h"

namespace manzana {

// The card of a request, named by one element of the kind chosen.
template <typename T = mz__Card_USCOREType>
class Card : public BaseObject<T>
{
public:
    // The numbers are written to streams as qint8, so changing them would alter the meaning of
    // data already stored.
    enum Kind : qint8 { NoKind = 0, CardNumber = 1, Track2 = 2, Tracks = 3 };

    using BaseObject<T>::BaseObject;
    Card() = default;
    Card(Kind kind, const QString &text) { set(kind, text); }

    // A body filled elsewhere may hold several elements; then the number wins over Track2, and
    // Track2 over Tracks.
    Kind kind() const
    {
        if (this->m_body.CardNumber)
            return CardNumber;
        if (this->m_body.Track2)
            return Track2;
        if (this->m_body.Tracks)
            return Tracks;
        return NoKind;
    }
    QString text() const
    {
        switch (kind()) {
        case CardNumber: return ValueForm::text(this->m_body.CardNumber);
        case Track2: return ValueForm::text(this->m_body.Track2);
        case Tracks: return ValueForm::text(this->m_body.Tracks);
        case NoKind: break;
        }
        return QString();
    }
    // Empty-handed for a card given by track; text() returns the identifier of whichever kind is
    // present.
    QString number() const { return ValueForm::text(this->m_body.CardNumber); }

    // Only the element of the kind is written; NoKind leaves none.
    void set(Kind kind, const QString &text)
    {
        ValueForm::clear(this->m_body.CardNumber);
        ValueForm::clear(this->m_body.Track2);
        ValueForm::clear(this->m_body.Tracks);
        switch (kind) {
        case CardNumber: ValueForm::setText(this->m_body.CardNumber, text); break;
        case Track2: ValueForm::setText(this->m_body.Track2, text); break;
        case Tracks: ValueForm::setText(this->m_body.Tracks, text); break;
        case NoKind: break;
        }
    }

    void write(QDataStream &out) const { out << qint8(kind()) << text(); }
    void read(QDataStream &in)
    {
        // The text is read whatever the kind, so the stream moves on to the next record. A kind
        // outside 1 to 3, such as 7, becomes NoKind and its text is dropped.
        qint8 k = 0;
        QString t;
        in >> k >> t;
        set(k >= CardNumber && k <= Tracks ? Kind(k) : NoKind, t);
    }
};

} // namespace manzana
