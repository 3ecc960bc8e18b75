#pragma once

#include "ui/dialogs/valuespinner.h"

#include <QDate>

// A field stepping through the 43 days that end on a base date ("yyMMdd").
class DateSpinner : public ValueSpinner
{
public:
    enum { WindowDays = 42 };

    // "yyMMdd" with a two-digit year below 32 in the 2000s, else the 1900s;
    // an invalid date when the text is not such a date.
    static QDate dateFromText(const QString &text);

    QString base() const { return m_base; }
    QDate date() const { return m_date; }
    // The date becomes the base date.
    void setBase(const QString &base);

protected:
    // Without a readable base there are no dates to show.
    int plainCount() const override { return m_baseDate.isValid() ? WindowDays + 1 : 0; }
    int plainPosition() const override;
    void setPlainPosition(int position) override;
    QString plainText(int position) const override;

private:
    QDate firstDate() const { return m_baseDate.addDays(-WindowDays); }

    QString m_base;
    QDate m_baseDate;
    QDate m_date;
};
