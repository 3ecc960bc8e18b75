#pragma once

// The types of the main window's members that its screen families are
// handed; each family declares its own set of them, as references to the
// window's members. A member must be handed to a part of exactly its type:
// a read-only part (`T *const &`) would bind to a converted copy and dangle.

#include "engine/cashwindow.h"

#include <QMap>
#include <QPointer>
#include <QString>

#include <functional>

class AgeRestrictionWidget;
class CashController;
class CashInOutWidget;
class ChequeWidget;
class CloseChequeWidget;
class CorChequeParamWidget;
class CustomerAddressWidget;
class DocIdChooserWidget;
class DocumentHeaderWidget;
class ExtPayWidget;
class FavoritesWidget;
class FiscalReportWidget;
class InputWidget;
class LoginWidget;
class MenuWidget;
class MessageWidget;
class ProductMarkWidget;
class QSignalMapper;
class QStackedLayout;
class ReferenceWidget;
class SalePriceWidget;
class SaleRetCloseRecWidget;
class SaleReturnPriceWidget;
class StatusBar;
class VelmoraClient;
class WindowEngine;
namespace arifmetika {
class MainWidget;
}
namespace egais {
class MainWidget;
class Module;
}
namespace loyalty {
class MainWidget;
}
namespace loymax {
class MainWidget;
}
namespace manzana {
class MainWidget;
}
namespace supra {
class MainWidget;
}

// What choosing an item of a menu does, kept under the data the menu gave
// the item.
using MenuHandlers = QMap<int, std::function<void()>>;
