/*
 * Plays the main window for the engine: requests are written to lists, and state moves as the
 * screens would. Messages are held until a test calls answerMessage, which goes back to the
 * earlier screen and runs the handler or the default steps. Login, age check and document search
 * call back into the engine.
 */
#include "fakewindow.h"

#include "core/cashcontroller.h"
#include "engine/cash.h"
#include "reportsystem/docquerycontroller.h"

FakeWindow::FakeWindow(Cash *cash)
    : m_cash(cash)
{
}

// Any number other than 1 means the second button. A hidden button is kept as empty text, a
// visible one as "key/label".
void FakeWindow::setMsgButton(int button, bool visible, const QString &key, const QString &label)
{
    const QString text = visible ? key + QLatin1Char('/') + label : QString();
    if (button == 1)
        pendingButton1 = text;
    else
        pendingButton2 = text;
}

void FakeWindow::setMsgMessage(const QString &title, const QString &text, int mask, MessageHandler h)
{
    // Whether a handler exists must be noted before the move below empties h.
    messages.append({title, text, mask, bool(h), pendingButton1, pendingButton2});
    handler = std::move(h);
    // A message that replaces an open one keeps the screen remembered first, so the answer leads
    // back there and not to the message.
    if (state != FSM_MESSAGE)
        m_stateBeforeMessage = state;
    state = FSM_MESSAGE;
}

void FakeWindow::answerMessage(bool accepted)
{
    state = m_stateBeforeMessage == FSM_MESSAGE ? FSM_CHEQUE : m_stateBeforeMessage;
    // The handler is taken out before it runs, because it may open another message, whose own
    // handler must remain set.
    MessageHandler h = std::move(handler);
    handler = nullptr;
    if (h) {
        h(accepted);
        return;
    }
    // Messages without a handler get the default steps: the printer is asked on either answer, the
    // item is registered only on acceptance.
    m_cash->queryPrinterStatus();
    if (accepted)
        m_cash->tryRegisterChequeItem();
}

bool FakeWindow::processEvent(int eventId)
{
    events.append(eventId);
    switch (eventId) {
    case CashController::CE_EXIT:
    case CashController::CE_LOGINREQUEST:
        state = FSM_CHEQUE;
        break;
    case CashController::CE_LOGIN:
        state = FSM_LOGIN;
        break;
    case CashController::CE_SALEPRICE:
        state = FSM_SALEPRICE;
        break;
    case CashController::CE_SALERETPRICE:
        state = FSM_SALERETPRICE;
        break;
    case CashController::CE_REFUND_CASH_CHOSEN:
    case CashController::CE_REFUND_CARD_FINISHED:
        state = FSM_SALERETCLOSE;
        break;
    // Other events are recorded but leave the screen as it is.
    default:
        break;
    }
    return true;
}

bool FakeWindow::tryLogin(const QString &code, int scan)
{
    const bool ok = scan != 0 ? m_cash->tryScannerLogin(code) : m_cash->tryManualLogin(code);
    calls << (scan != 0 ? QStringLiteral("scannerLogin") : QStringLiteral("manualLogin"));
    // Success leads to the receipt screen, failure to the login screen.
    processEvent(ok ? CashController::CE_LOGINREQUEST : CashController::CE_LOGIN);
    return ok;
}

void FakeWindow::showRestrictionMsg(int action, const QString &text, int additionalInput)
{
    restrictions << QStringLiteral("%1|%2|%3").arg(action).arg(text).arg(additionalInput);
    state = FSM_RESTRICT;
}

void FakeWindow::showAgeVerify(const QString &name)
{
    calls << QStringLiteral("ageVerify:") + name;
    state = FSM_AGERESTRICT;
}

void FakeWindow::MAXAgeVerifyResponce(bool verified)
{
    calls << QStringLiteral("ageVerified:%1").arg(verified ? 1 : 0);
    if (verified)
        ageApprovedSlot();
}

void FakeWindow::ageApprovedSlot()
{
    // The screen is left first, so the engine goes on from the receipt state.
    processEvent(CashController::CE_EXIT);
    m_cash->slotAgeApproved();
}

void FakeWindow::MAXAgeVerifyRequest(const QString &sessionId)
{
    m_cash->slotMAXAgeVerifyRequest(sessionId);
}

void FakeWindow::showTobaccoMarkInput()
{
    calls << QStringLiteral("tobaccoMark");
    state = FSM_TOBACCOMARK;
}

void FakeWindow::showProductMarkInput(const QString &, const QString &prompt)
{
    calls << QStringLiteral("productMark:") + prompt;
    state = FSM_PRODUCTMARK;
}

bool FakeWindow::setSalePriceSource(const GoodsRecord &)
{
    // The state changes only when CE_SALEPRICE arrives.
    calls << QStringLiteral("salePrice");
    return salePriceScreenOpens;
}

void FakeWindow::setDocIdScannerData(const QString &code)
{
    calls << QStringLiteral("documentInput:") + code;
    if (scannedDocumentSource >= 0)
        emit signalGetDocument(QString(), -1, -1, 0, code, DocFacility::DataSource(scannedDocumentSource));
}

void FakeWindow::connectDocumentSearch(DocQueryController *query)
{
    connect(this, &FakeWindow::signalSetDocumentOperationMask, query, &DocQueryController::slotSetDocumentOperationMask);
    connect(this, &FakeWindow::signalGetDocument, query, &DocQueryController::slotGetDocument);
    connect(this, &FakeWindow::signalDocumentHeaderChosen, query, &DocQueryController::slotDocumentHeaderChosen);
}
