#pragma once

#include "reportsystem/docfacility.h"

#include <QSet>
#include <QStringList>
#include <QWidget>

class DocChooseWidget;
class FlatTextLabel;
class NumPadWidget;
class QLineEdit;
class QPushButton;
class QRegExpValidator;

// The search form for a stored document: a document id typed, keyed or
// scanned, and the filter panel above it. It only collects the request;
// the document search runs it.
class DocIdChooserWidget : public QWidget
{
    Q_OBJECT

public:
    DocIdChooserWidget(QWidget *parent = nullptr, Qt::WindowFlags f = Qt::WindowFlags(), bool touch = false);

    void grabInput();
    // Also gives the keyboard back and shows the usual title again.
    void reset();
    void releaseInput();
    void setValidatorPattern(const QSet<QString> &patterns);
    void setTitle(const QString &title);
    void setDataSource(DocFacility::DataSource source);

    DocFacility::DataSource dataSource() const { return m_dataSource; }
    bool isTouch() const { return m_touch; }
    QString title() const;
    QLineEdit *inputLine() const { return m_input; }
    DocChooseWidget *filterPanel() const { return m_chooser; }
    NumPadWidget *numPad() const { return m_numPad; }
    QRegExpValidator *validator() const { return m_validator; }

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void signalGetDocument(QString shift, int cash, int docNumber, int, QString receiptId,
                           DocFacility::DataSource dataSource);

public slots:
    void slotEditingFinished();
    void slotEditingFinished(const QString &scannerData);
    void slotLeft();
    void slotRight();
    void slotUp();
    void slotDown();
    void slotNumpadButtonClicked(const QString &text);
    void slotBack();
    void setShift(const QString &shift, bool withpadding);
    void setShift(const QString &shift);
    void setCashList(const QStringList &cashNumbers, bool withpadding);
    void setCashList(const QStringList &cashNumbers);
    void setDocsNum(int maximum, bool withpadding);
    void setDocsNum(int maximum);
    void setTypesList(const QStringList &types, bool withpadding);
    void setTypesList(const QStringList &types);

private:
    void submit(const QString &shift, int cash, int number, int type, const QString &receiptId);

    FlatTextLabel *m_caption;
    FlatTextLabel *m_title;
    FlatTextLabel *m_message;
    DocChooseWidget *m_chooser;
    NumPadWidget *m_numPad = nullptr;
    QLineEdit *m_input;
    QPushButton *m_backButton = nullptr;
    QPushButton *m_leftButton = nullptr;
    QPushButton *m_upButton = nullptr;
    QPushButton *m_downButton = nullptr;
    QPushButton *m_rightButton = nullptr;
    QPushButton *m_nextButton = nullptr;
    const bool m_touch;
    DocFacility::DataSource m_dataSource = DocFacility::DS_SERVER;
    QRegExpValidator *m_validator;
};
