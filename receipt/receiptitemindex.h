#pragma once

#include "receipt/receiptitem.h"

#include <QHash>
#include <QPair>
#include <QVector>

// The printed view of a receipt's lines: grouped by section (1 goods,
// 2 service payments, up to 16), equal lines merged by the packing policy
// (CHEQUE/ChequePackingPolicy), with a running total per section.
class ReceiptItemIndex
{
public:
    enum { SectionCount = 16 };

    explicit ReceiptItemIndex(QVector<ReceiptItem> *source, int packingPolicy = 1);

    void setPackingPolicy(int setting);
    int packingPolicy() const { return m_packingPolicy; }

    void add(const ReceiptItem &item);
    void insertInSection(const ReceiptItem &item);
    bool tryMerge(const ReceiptItem &item);

    CashCurrency sectionTotal(int section) const;
    int viewSize() const { return m_view.size(); }
    QVector<ReceiptItem> viewCopy() const { return m_view; }
    const QVector<ReceiptItem> &view() const { return m_view; }
    QVector<ReceiptItem> orderedItems() const;
    int sectionEnd(int section) const;

    void clear();
    // Clears the view and adds every raw item with a goods code again.
    void rebuild();
    // Whether the view is what rebuild() would make of the source now: true
    // after rebuild(), after clear() while the source is empty and after each
    // add() of the source's newest item in turn; false once the view changed
    // any other way or the source's size moved without the index. Changes
    // made to items in place are not seen: whoever makes them rebuilds.
    bool matchesSource() const;
    bool removeByName(const QString &name);
    bool removeSection(int section);
    bool findByCode(const ReceiptItem &probe, ReceiptItem &found, int &position) const;

    // Whether adding the item would take its own amount, the line it merges
    // into, its section's total or the receipt total out of the 32-bit range.
    bool wouldOverflow(const ReceiptItem &item) const;

private:
    struct MergeKey
    {
        QString code;
        int flags;
        qint32 price;
        bool operator==(const MergeKey &o) const { return flags == o.flags && price == o.price && code == o.code; }
    };
    friend uint qHash(const MergeKey &key, uint seed) { return qHash(key.code, seed) ^ uint(key.flags) ^ (uint(key.price) * 31u); }
    // A merge candidate as (section index, offset in its section): appends to
    // a section never move the lines before them within that section.
    using Slot = QPair<int, int>;
    // Most goods have one line: the first slot is held inline.
    struct Slots
    {
        Slot first{-1, -1};
        QVector<Slot> more;
        int size() const { return first.first < 0 ? 0 : 1 + more.size(); }
        const Slot &at(int i) const { return i == 0 ? first : more.at(i - 1); }
        void insert(int at, const Slot &slot);
    };

    static MergeKey keyOf(const ReceiptItem &item);
    bool packingTried(const ReceiptItem &item) const;
    int findMergeTarget(const ReceiptItem &item) const;
    int sectionStart(int index) const { return index == 0 ? 0 : sectionEnds[index - 1]; }

    int m_packingPolicy = 1;
    QVector<ReceiptItem> *m_source;
    // How many source items the view was made from, and whether it still
    // shows exactly those (see matchesSource).
    int m_sourceCount = 0;
    bool m_matchesSource = true;
    QVector<ReceiptItem> m_view;
    CashCurrency sectionTotals[SectionCount];
    int sectionEnds[SectionCount] = {};
    QHash<MergeKey, Slots> m_candidates;
};
