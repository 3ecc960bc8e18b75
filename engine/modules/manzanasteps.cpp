/*
 * Runs the Manzana loyalty dialogue for a receipt and brings its result back into it. start()
 * sends a soft cheque built from the current lines along with a balance request; the module
 * answers by signal, and commitBonusAmount() spreads the bonuses over the lines and recalculates.
 * Returns take another path: prepareReturn() stores a reference when the sale's lines are loaded,
 * and startReturn() later narrows it to the lines being returned. The module's data source flag
 * marks a receipt the service has fixed: while it is set, no new dialogue starts and checked line
 * changes are refused until the session is reset.
 */
#include "engine/modules/manzanasteps.h"

#include "core/configfile.h"
#include "core/hotkeys.h"
#include "core/shiftdocnumber.h"
#include "discount/abstractdiscount.h"
#include "engine/cashwindow.h"
#include "engine/deskframe.h"
#include "engine/registration.h"
#include "engine/salestate.h"
#include "engine/settingsread.h"
#include "manzana/balancerequest.h"
#include "manzana/card.h"
#include "manzana/manzanamodule.h"
#include "receipt/discountengine.h"
#include "receipt/receipt.h"
#include "receipt/receiptcodes.h"
#include "receipt/receiptitem.h"
#include "receipt/shift.h"
#include "reportsystem/docquerycontroller.h"
#include "reportsystem/receiptdocument.h"

ManzanaSteps::ManzanaSteps(DeskFrame &frame, const SaleState &sale, Receipt &receipt, manzana::Module &manzana,
                           Registration &registration, const Shift &shift, const ShiftDocNumber &docNumber, ModuleHooks &hooks)
    : frame_(frame),
      sale_(sale),
      receipt_(receipt),
      manzana_(manzana),
      registration_(registration),
      shift_(shift),
      docNumber_(docNumber),
      hooks_(hooks)
{
}

bool ManzanaSteps::readSwitch(ConfigFile &config)
{
    return settingsread::readSwitch(config, QStringLiteral("MANZANA"), manzana_);
}

void ManzanaSteps::readSettings(ConfigFile &config)
{
    const QString section = QStringLiteral("MANZANA");
    manzana::Module &manzana = manzana_;
    const auto text = [&](const char *key) { return config.getString(section, QLatin1String(key), QString()); };
    const auto number = [&](const char *key, int fallback) {
        // Values pass through toInt because the config call's result is wider or differs from the
        // int the setters take; the fallback applies when the key is not set.
        return settingsread::toInt(config.getInt(section, QLatin1String(key), fallback));
    };
    manzana.setOfflineHeader(text("OfflineHeader"));
    manzana.setOfflineMessage(text("OfflineMessage"));
    manzana.setUrl(text("URL"));
    manzana.setOrgName(text("OrgName"));
    manzana.setRequestPrefix(text("RequestPrefix"));
    manzana.setOrganization(text("Organization"));
    manzana.setUnit(text("Unit"));
    manzana.setPos(text("POS"));
    manzana.setUsername(text("Username"));
    manzana.setPassword(text("Password"));
    manzana.setRealm(text("Realm"));
    manzana.setConnTimeout(number("ConnTimeout", 5000));
    manzana.setSendTimeout(number("SendTimeout", 5000));
    manzana.setRecvTimeout(number("RecvTimeout", 8000));
    setManzanaHotkeys(true);
    // Before the storage: restoring it may hand back a committed result.
    hooks_.connectResults(ModuleHooks::Module::Manzana);
    // The default is ./storage/manzana, relative to the working directory of the process.
    manzana.setStoragePath(
        config.getString(section, QStringLiteral("StoragePath"), QStringLiteral("%1/storage/manzana").arg(QStringLiteral("."))));
    const QString controlAddress = text("ControlServerAddress");
    manzana.setControlServer(controlAddress,
                             settingsread::readPort(config, section, QStringLiteral("ControlServerPort"), 3852));
    manzana.setCashNumber(sale_.cashNumber());
    manzana.setUnsentDelay(number("UnsentDelay", 300));
    // The bounds fit the qint8 the value is cast to: 200 becomes 127 and -3 becomes 0. Without
    // them 200 would wrap to -56.
    manzana.setUnsentKeepDays(qint8(qBound(0, number("UnsentKeepDays", 7), 127)));
    // Comes last, so that work on unsent requests begins with the address, timeouts, storage and
    // delays already in place.
    manzana.startUnsent();
}

ModuleHooks::Adapter ManzanaSteps::hookAdapter()
{
    // The hooks below capture the module, the frame and this by address, so these must outlive the
    // adapter.
    manzana::Module *manzana = &manzana_;
    DeskFrame *desk = &frame_;
    ModuleHooks::Adapter m(ModuleHooks::Module::Manzana);
    m.connectResults = [this, manzana, desk] {
        // Tested when the hook runs, so the module's switch has to be read before the results are
        // connected.
        if (!manzana->isEnabled())
            return;
        QObject::connect(manzana, &manzana::Module::signalCommitBonusAmount, manzana,
                         [this](const QVector<manzana::ChequeItem<> > &items, const QString &text) {
                             commitBonusAmount(items, text);
                         });
        QObject::connect(manzana, &manzana::Module::signalWriteError, manzana,
                         [desk](const QString &path) { desk->showWriteErrorMessage(path); });
    };
    m.connectWindow = [manzana](CashWindow &w) {
        if (!manzana->isEnabled())
            return;
        w.addManzanaScreen();
        QObject::connect(manzana, &manzana::Module::signalFinishProcess, &w, &CashWindow::slotFinishManzanaProcess);
    };
    m.endReceipt = [manzana](bool ok) {
        if (!manzana->isEnabled())
            return;
        // The module hears of both outcomes, but session and coupons are cleared just after a good
        // end. A failed one leaves them in place for another attempt or for dropReceipt.
        manzana->finishReceipt(ok);
        if (ok) {
            manzana->resetSession();
            manzana->clearCoupons();
        }
    };
    m.dropReceipt = [manzana] {
        // The rollback has to precede resetSession(), which ends the session that the flag belongs
        // to.
        if (manzana->dataSourceFlag())
            manzana->rollbackFiscalCheque();
        if (manzana->isEnabled()) {
            manzana->resetSession();
            manzana->clearCoupons();
        }
    };
    m.refuseLine = [manzana](bool checkLoyalty) {
        ModuleHooks::LineRefusal refusal;
        // Unlike the Loymax rule, this one does not look at the item count: the flag alone blocks
        // the change.
        if (checkLoyalty && manzana->isEnabled() && manzana->dataSourceFlag())
            refusal = {"Нельзя изменять чек после его фиксации в системе лояльности Manzana. Закройте или "
                       "аннулируйте чек.",
                       ModuleHooks::Always};
        return refusal;
    };
    // A sale's new line changes what the service has fixed for the receipt.
    m.lineRegistered = [this, manzana] {
        // Lines of other receipt types leave the session and the coupons alone.
        if (receipt_.receiptType() == RT_SALE && manzana->isEnabled()) {
            manzana->resetSession();
            manzana->clearCoupons();
        }
    };
    // Remembers the card before a code is tried; discountCardSettled compares against it, so the
    // two hooks must run in this order.
    m.discountCardOffered = [this] { cardBeforeCode_ = cardNumber(); };
    // Another card: the customer status found for the old one does not hold.
    m.discountCardSettled = [this, manzana] {
        // The same card read again, or a code that brought no Manzana card, keeps the customer
        // status.
        if (cardNumber() == cardBeforeCode_)
            return;
        const QString status = manzana->userStatusText();
        if (!status.isEmpty())
            receipt_.setManzanaUserStatus(status);
        manzana->setUserStatus(0);
    };
    m.fillDocument = [this, manzana](ReceiptDocument &document) {
        if (!manzana->isEnabled())
            return;
        document.setManzanaUserStatus(receipt_.manzanaUserStatus());
        document.setManzanaCard(receipt_.manzanaCardNumber());
    };
    m.refundLinesLoaded = [this](DocQueryController &query) { prepareReturn(query); };
    return m;
}

void ManzanaSteps::prepareReturn(DocQueryController &query)
{
    // The sale's lines as the service had them, by their positions there.
    QVector<manzana::ChequeItem<> > items;
    int position = 0;
    for (const DocReceiptItem &line : query.loadedReceiptItems()) {
        // Skipped lines take no number, so the positions stay gapless: of three lines with the
        // second adjusted, the first gets 1 and the third gets 2. startReturn() relies on these
        // numbers for its matching.
        if (line.isAdjust() || line.isAdjusted())
            continue;
        manzana::ChequeItem<> item;
        item.setPositionNumber(quint64(++position));
        item.setArticle(line.keyCode());
        item.setQuantity(line.qty());
        items.append(item);
    }
    const QString card = query.loadedReceiptManzanaCard();
    // A sale made without a Manzana card sets no return reference here.
    if (!manzana_.isEnabled() || card.isEmpty())
        return;
    manzana::ChequeRequest<> request;
    request.setCard(manzana::Card<>(manzana::Card<>::CardNumber, card));
    // This is the number of the return itself, taken from the current shift and document; the
    // sale's own number is built below from the loaded document.
    request.setNumber(chequeNumber(sale_.cashNumber(), shift_.shiftId(), docNumber_.value()));
    request.setOperationType(manzana::Return);
    request.setChequeType(manzana::Fiscal);
    request.setItems(items);
    // Uses the same formatter as the other cheque numbers here, so the reference has the form in
    // which sales are numbered.
    const QString saleNumber =
        chequeNumber(query.loadedDocumentCashNumber(), query.loadedDocumentShiftId(), query.loadedDocumentNumber());
    manzana_.setReturnReference(request, saleNumber, query.loadedDocumentTimeStamp().toUTC());
}

void ManzanaSteps::commitBonusAmount(const QVector<manzana::ChequeItem<> > &items, const QString &text)
{
    if (receipt_.itemCount() == 0) {
        // A result restored for a receipt that is gone: the session is
        // ended, or the final flag would refuse every later item.
        manzana_.resetSession();
        return;
    }
    // The maps are keyed by line index from 0, while the service counts from 1: position 3 lands
    // on key 2. If a position comes twice, the later item overwrites the earlier one.
    QHash<int, CashCurrency> writeoff, charged, discountByItem, statusWriteoff;
    for (const auto &item : items) {
        // An item without a usable position lands on -1, which is no line.
        const int p = int(item.positionNumber()) - 1;
        writeoff[p] = item.writeoffBonus();
        // The status part is taken out of the charged bonus: 50 charged with 20 of them status
        // bonus leaves 30.
        charged[p] = item.chargedBonus() - item.chargedStatusBonus();
        // Leaves just the discount added by the service. With a sum of 1000, 800 after discounts,
        // 50 written off and 30 already discounted by the receipt, 1000 - 800 - 50 - 30 gives 120.
        // Without the last two terms those amounts would be counted again.
        discountByItem[p] = item.summ() - item.summDiscounted() - item.writeoffBonus() - receipt_.itemDiscount(p);
        statusWriteoff[p] = item.writeoffStatusBonus();
    }
    receipt_.setManzanaSlip(text);
    receipt_.setManzanaValues(writeoff, charged, discountByItem, statusWriteoff);
    const QString status = manzana_.userStatusText();
    // An empty status text does not erase the one already stored in the receipt.
    if (!status.isEmpty())
        receipt_.setManzanaUserStatus(status);
    receipt_.setManzanaCardNumber(cardNumber());
    // Runs after the slip, values and card are stored, so the recalculation and the refreshed view
    // include them.
    receipt_.processDiscount(false, false);
    registration_.refreshChequeView();
}

QString ManzanaSteps::cardNumber() const
{
    if (!manzana_.isEnabled())
        return QString();
    const QString held = manzana_.cardNumber();
    // A card held by the module takes precedence over the texts of the discount engine.
    if (!held.isEmpty())
        return held;
    const DiscountEngine *discounts = receipt_.discountEngine();
    if (!discounts)
        return QString();
    // The card that triggered the Manzana discount, else the Manzana payment.
    const QString card = discounts->lastTextOfDiscountKind(discount::ManzanaType);
    return card.isEmpty() ? discounts->lastTextOfDiscountKind(discount::ManzanaPayType) : card;
}

// A disabled module reports 0, the same value that discountCardSettled sets when the card changes.
int ManzanaSteps::moduleState() const { return manzana_.isEnabled() ? manzana_.userStatus() : 0; }

bool ManzanaSteps::dialogueDone() const { return manzana_.isEnabled() && manzana_.dataSourceFlag(); }

bool ManzanaSteps::cardConfirmed() const { return manzana_.isEnabled() && manzana_.hasDelayedRequest(); }

// Gives the share in thousandths of a percent, cut off and not rounded: 250 of 1000 is 25000, 1 of
// 3 is 33333. A zero whole returns 0 and so avoids the division; a negative share also becomes 0.
qint32 ManzanaSteps::percent(const CashCurrency &part, const CashCurrency &whole)
{
    if (whole.value() == 0 || part.value() == 0)
        return 0;
    // Multiplies before dividing, in 64 bits, so that the fraction is kept and a large sum does
    // not overflow a 32-bit int.
    const qint64 thousandths = qint64(part.value()) * 100000 / qint64(whole.value());
    // A discount above the whole is the whole of it: 100 %.
    return thousandths < 0 ? 0 : qint32(qMin<qint64>(thousandths, 100000));
}

// Pads the cash number to two digits and the document number to six: cash 3, shift "17", document
// 42 give "03_17_000042". The widths are minimums, so longer numbers are not cut.
QString ManzanaSteps::chequeNumber(int cashNumber, const QString &shiftId, qint64 documentNumber)
{
    return QStringLiteral("%1_%2_%3")
        .arg(cashNumber, 2, 10, QLatin1Char('0'))
        .arg(shiftId)
        .arg(documentNumber, 6, 10, QLatin1Char('0'));
}

void ManzanaSteps::buildSoftCheque(manzana::ChequeRequest<> &request)
{
    request.setCard(manzana::Card<>(manzana::Card<>::CardNumber, cardNumber()));
    request.setNumber(chequeNumber(sale_.cashNumber(), shift_.shiftId(), shift_.documentNumber()));
    request.setOperationType(manzana::Sale);
    request.setChequeType(manzana::Soft);
    const CashCurrency goods = receipt_.sectionTotal(1);
    request.setSumm(goods);
    // The share is taken of the same goods total that is sent as the sum, so the two figures
    // agree.
    request.setDiscount(percent(receipt_.receiptDiscount(), goods));
    request.setSummDiscounted(receipt_.receiptTotal(1));
    QVector<manzana::ChequeItem<> > items;
    CashCurrency payable(0);
    const Receipt::ItemMap lines = receipt_.itemsByPosition(false);
    for (auto it = lines.constBegin(); it != lines.constEnd(); ++it) {
        const ReceiptItem &line = it.value();
        const CashCurrency lineDiscount = line.sum(itemsums::discount());
        manzana::ChequeItem<> item;
        // Keys count from 0, so the +1 here is the counterpart of the -1 in commitBonusAmount().
        item.setPositionNumber(quint64(it.key()) + 1);
        item.setArticle(line.goods.code);
        item.setPrice(line.goods.price);
        item.setQuantity(line.quantity);
        item.setSumm(line.amount);
        item.setDiscount(percent(lineDiscount, line.amount));
        item.setSummDiscounted(line.amount - lineDiscount);
        // Adds up line by line: 300 with a discount of 30 and 200 without one come to 470.
        payable = payable + (line.amount - lineDiscount);
        items.append(item);
    }
    // What the lines come to after their discounts.
    request.setPaidByBonus(payable);
    request.setItems(items);
}

void ManzanaSteps::start()
{
    // With the flag set the service has already fixed this receipt, and a new dialogue would
    // discard that session.
    if (!manzana_.isEnabled() || manzana_.dataSourceFlag())
        return;
    // Comes before the setters below, so that what they store belongs to the new session.
    manzana_.resetSession();
    const QString card = cardNumber();
    manzana_.setCardNumber(card);
    const DiscountEngine *discounts = receipt_.discountEngine();
    // Status 1 needs the identifying discount to come from this very card. The test for an empty
    // card matters because two empty texts would compare as equal.
    if (discounts && !card.isEmpty() && discounts->lastTextOfDiscountKind(discount::ManzanaIdentType) == card)
        manzana_.setUserStatus(1);
    manzana_.setCashierName(sale_.cashier().cashier().name);
    manzana_.setDocumentNumber(shift_.documentNumber());
    manzana::BalanceRequest<> balance;
    balance.setCard(manzana::Card<>(manzana::Card<>::CardNumber, card));
    manzana_.setBalanceRequest(balance);
    manzana::ChequeRequest<> cheque;
    buildSoftCheque(cheque);
    // The cheque is stored beside the balance request, although just the balance is requested
    // here.
    manzana_.setChequeRequest(cheque);
    manzana_.requestBalance();
}

// Returns true when the return request has been started, and false when the module, the reference
// or the receipt type does not allow it.
bool ManzanaSteps::startReturn()
{
    if (!manzana_.isEnabled() || manzana_.dataSourceFlag() || !manzana_.hasReturnSource())
        return false;
    const int type = receipt_.receiptType();
    if (type != RT_FULL_RETURN && type != RT_PARTIAL_RETURN)
        return false;
    // The lines returned now, matched to the sale's items by article and
    // position; the quantities are those of the return.
    manzana::ChequeRequest<> request = manzana_.chequeRequest();
    const QVector<manzana::ChequeItem<> > sold = request.items();
    QVector<manzana::ChequeItem<> > returned;
    const Receipt::ItemMap lines = receipt_.itemsByPosition(false);
    for (auto it = lines.constBegin(); it != lines.constEnd(); ++it) {
        for (const manzana::ChequeItem<> &item : sold) {
            // Article and position must both match, which tells apart two sale lines of the same
            // article: the line with key 2 pairs with position 3 alone. A line without a match is
            // left out of the request.
            if (item.article() != it.value().goods.code || item.positionNumber() != quint64(it.key()) + 1)
                continue;
            manzana::ChequeItem<> entry;
            // Renumbers from 1 in the order of the return, so sale positions 2 and 5 go out as 1
            // and 2.
            entry.setPositionNumber(quint64(returned.size()) + 1);
            entry.setArticle(item.article());
            entry.setQuantity(it.value().quantity);
            returned.append(entry);
        }
    }
    request.setItems(returned);
    manzana_.setChequeRequest(request);
    manzana_.requestReturn();
    return true;
}
