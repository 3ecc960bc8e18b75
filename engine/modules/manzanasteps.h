#pragma once

#include "core/cashcurrency.h"
#include "engine/modulehooks.h"
#include "manzana/chequeitem.h"
#include "manzana/chequerequest.h"

#include <QString>
#include <QVector>

class ConfigFile;
class DeskFrame;
class Receipt;
class Registration;
class SaleState;
class Shift;
class ShiftDocNumber;
namespace manzana {
class Module;
}

// The engine's side of the Manzana module: the card the receipt carries,
// the soft cheque and the return built from the receipt, and the bonuses
// the service grants written back into it.
class ManzanaSteps
{
public:
    ManzanaSteps(DeskFrame &frame, const SaleState &sale, Receipt &receipt, manzana::Module &manzana,
                 Registration &registration, const Shift &shift, const ShiftDocNumber &docNumber, ModuleHooks &hooks);

    // The module's section, read at its start-up step when it is enabled.
    void readSettings(ConfigFile &config);
    // The module's switch, read first: its section is read only when it is on.
    bool readSwitch(ConfigFile &config);
    ModuleHooks::Adapter hookAdapter();

    void commitBonusAmount(const QVector<manzana::ChequeItem<> > &items, const QString &text);
    QString cardNumber() const;
    int moduleState() const;
    bool dialogueDone() const;
    bool cardConfirmed() const;
    void start();
    bool startReturn();
    // The soft cheque of the open receipt.
    void buildSoftCheque(manzana::ChequeRequest<> &request);
    // Thousandths of a percent of part in whole, 0 to 100000.
    static qint32 percent(const CashCurrency &part, const CashCurrency &whole);
    // The number a receipt goes under at the service: desk, shift and
    // document number.
    static QString chequeNumber(int cashNumber, const QString &shiftId, qint64 documentNumber);

private:
    DeskFrame &frame_;
    const SaleState &sale_;
    Receipt &receipt_;
    manzana::Module &manzana_;
    Registration &registration_;
    const Shift &shift_;
    const ShiftDocNumber &docNumber_;
    ModuleHooks &hooks_;
    // The card of the receipt when a code was offered as a discount card.
    QString cardBeforeCode_;

    // A sale loaded for a refund that carries a card: the return goes to
    // the service with the sale's number and time.
    void prepareReturn(DocQueryController &query);
};
