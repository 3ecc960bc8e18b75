#pragma once

#include <QString>
#include <QStringList>
#include <QtPlugin>

class DocQueryController;
class QAbstractItemModel;
class QDataWidgetMapper;
class QItemSelectionModel;

// What the document search asks of the main window. The window is a QObject
// of its own; the search takes this interface from it with qobject_cast.
class DocSearchView
{
public:
    virtual ~DocSearchView() = default;

    virtual void setDocumentHeaders(QAbstractItemModel *model, QItemSelectionModel *selection,
                                    QDataWidgetMapper *mapper) = 0;
    virtual void setDocCashList(const QStringList &cashList) = 0;
    virtual void setDocShift(const QString &shift) = 0;
    virtual void setMsgMessage(const QString &title, const QString &text) = 0;
    virtual void showDocumentChosen() = 0;
    virtual void refreshDocumentHeaders() = 0;
    // Connects the window's three search signals to the search's slots.
    virtual void connectDocumentSearch(DocQueryController *query) = 0;
};

#define DocSearchView_iid "vendra.DocSearchView"
Q_DECLARE_INTERFACE(DocSearchView, DocSearchView_iid)
