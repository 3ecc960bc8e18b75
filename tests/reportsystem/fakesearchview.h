#pragma once

#include "reportsystem/docquerycontroller.h"
#include "reportsystem/docsearchview.h"

#include <QObject>
#include <QStringList>

// A main window as the document search sees it: it records what it is told.
class FakeSearchView : public QObject, public DocSearchView
{
    Q_OBJECT
    Q_INTERFACES(DocSearchView)

public:
    void setDocumentHeaders(QAbstractItemModel *m, QItemSelectionModel *s, QDataWidgetMapper *d) override
    {
        model = m;
        selection = s;
        mapper = d;
    }
    void setDocCashList(const QStringList &list) override { cashList = list; }
    void setDocShift(const QString &s) override { shift = s; }
    void setMsgMessage(const QString &title, const QString &text) override { messages << title + QLatin1Char('|') + text; }
    void showDocumentChosen() override { ++chosenShown; }
    void refreshDocumentHeaders() override { ++refreshed; }
    void connectDocumentSearch(DocQueryController *query) override
    {
        connect(this, &FakeSearchView::signalSetDocumentOperationMask, query,
                &DocQueryController::slotSetDocumentOperationMask);
        connect(this, &FakeSearchView::signalGetDocument, query, &DocQueryController::slotGetDocument);
        connect(this, &FakeSearchView::signalDocumentHeaderChosen, query, &DocQueryController::slotDocumentHeaderChosen);
    }

    QAbstractItemModel *model = nullptr;
    QItemSelectionModel *selection = nullptr;
    QDataWidgetMapper *mapper = nullptr;
    QStringList cashList{QStringLiteral("before")};
    QString shift;
    QStringList messages;
    int chosenShown = 0;
    int refreshed = 0;

signals:
    void signalSetDocumentOperationMask(int mask, DocFacility::DocOperation operation);
    void signalGetDocument(const QString &shift, int cash, int docNumber, int, const QString &receiptId,
                           DocFacility::DataSource source);
    void signalDocumentHeaderChosen(int row);
};
