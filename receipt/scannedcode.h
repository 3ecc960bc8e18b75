#pragma once

#include "receipt/coderules.h"

#include <QString>
#include <QVector>

// A scanned or typed code with the template matches read from it.
class ScannedCode
{
public:
    ScannedCode();
    ~ScannedCode();

    // Takes the text trimmed and login-normalised; a changed text drops the
    // matches. True when the text is not empty.
    bool setText(const QString &text);
    QString text() const { return m_text; }

    void clearMatches();
    // Reads the code through every configured template (after the EAN check
    // when that is on); returns the number of matches.
    int matchTemplates();
    // The match of the index, its code normalised; false past the last one.
    bool match(QString &code, CashQuantity &quantity, bool &isGoodsCode, int index) const;

    bool isValidScannedBarcode() const;
    bool looksLikeScannedCode() const;

private:
    QString m_text;
    QVector<BarcodeFormatMatch> m_matches;
};
