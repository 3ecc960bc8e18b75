#include "reportsystem/docquerycontroller.h"

DocQueryController::DocQueryController(QObject *parent) : QObject(parent)
{
    qRegisterMetaType<DocFacility::DocOperation>("DocFacility::DocOperation");
}
