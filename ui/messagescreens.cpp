/*
 * Fills the main window's special screens and moves the window to them by posting events. The
 * methods that show a screen set its contents first and post last. Answers come back through the
 * exit, entered and age methods, which read the screen and pass the result to the engine when
 * there is one. Parts holds references to the window's own members, so a screen or engine set
 * there later is seen here, and the stored exit function is the window's.
 */
#include "ui/messagescreens.h"

#include "core/cashcontroller.h"
#include "core/logwriter.h"
#include "engine/windowengine.h"
#include "ui/cashmainwidget.h"
#include "ui/dialogs/agerestrictionwidget.h"
#include "ui/dialogs/productmarkwidget.h"
#include "ui/messagewidget.h"

namespace {

constexpr int kVisibleIdChars = 4;

// A verification id in a log line: only its tail, the rest starred.
QString maskedId(const QString &id)
{
    // At most half of the id stays readable: 20 characters show the last 4, "abcdef" becomes
    // "***def", and a single character is only a star.
    const int visible = qMin(kVisibleIdChars, id.size() / 2);
    return QString(id.size() - visible, QLatin1Char('*')) + id.right(visible);
}

} // namespace

// Copying Parts copies references, not the members behind them, so the window and those members
// must outlive this object.
MessageScreens::MessageScreens(CashMainWidget &window, const Parts &parts)
    : window(window)
    , p(parts)
{
}

bool MessageScreens::post(int eventId)
{
    return window.processEvent(eventId);
}

// --- messages ---

void MessageScreens::setButton(int type, bool enable, const QString &buttontext, const QString &text)
{
    p.messageWidget->setButton(type, enable, buttontext, text);
}

void MessageScreens::setMessage(const QString &headertext, const QString &messagetext, int buttons,
                                CashWindow::MessageHandler exitFunction)
{
    // Only one exit function is kept: a message set before the previous one was left replaces that
    // one's function, which is then not called.
    p.exitMessageFunction = std::move(exitFunction);
    p.messageWidget->setMessage(headertext, messagetext, buttons);
    // While the authorization line is shown, slotAffirm() accepts nothing but a code. Hiding it
    // lets the confirmation key reach the first button.
    p.messageWidget->setAuthInputVisible(false);
    post(CashController::CE_MESSAGE);
}

void MessageScreens::showRefusal(const QString &caption, const QString &text)
{
    // The buttons are prepared first because setMessage() already posts the event that shows the
    // screen. No exit function is given, so nothing depends on the answer here.
    setButton(1, false, QString(), QString());
    setButton(2, true, CashMainWidget::tr("Отмена"), CashMainWidget::tr("Продолжить"));
    setMessage(caption, text, MessageWidget::SecondButton, nullptr);
}

void MessageScreens::messageExit()
{
    // Read before the exit function runs, since that function may reuse the same widget for
    // another message.
    const bool answer = p.messageWidget->accepted();
    // Taken out before the call: the function may show the next message
    // and store that message's own function.
    CashWindow::MessageHandler function = std::move(p.exitMessageFunction);
    // A moved-from std::function has no defined content, so it is emptied explicitly; otherwise a
    // later exit could call the old function again.
    p.exitMessageFunction = nullptr;
    // The engine gets the function even when it is empty and so also hears of messages nobody
    // waits for. Without an engine the function is called directly.
    if (p.engine)
        p.engine->messageClosed(function, answer);
    else if (function)
        function(answer);
}

// --- busy and mark screens ---

void MessageScreens::showCashBusy()
{
    p.busyWidget->setMessage(CashMainWidget::tr("Пожалуйста, подождите..."),
                             CashMainWidget::tr("Идёт обновление данных кассы"), 0);
    post(CashController::CE_CASHBUSY);
}

void MessageScreens::hideCashBusy()
{
    // The exit event belongs to the busy state alone. The check makes a late or repeated call
    // harmless when another screen is already up.
    if (window.currentStateId() == FSM_CASHBUSY)
        post(CashController::CE_EXITCASHBUSY);
}

void MessageScreens::showTobaccoMarkInput()
{
    p.tobaccoMarkWidget->setPrompt(CashMainWidget::tr("Считайте табачную марку"));
    post(CashController::CE_TOBACCOMARK);
}

void MessageScreens::showProductMarkInput(const QString &title, const QString &prompt)
{
    p.productMarkWidget->setTitle(title);
    p.productMarkWidget->setPrompt(prompt);
    post(CashController::CE_PRODUCTMARK);
}

void MessageScreens::enterMarkCheck()
{
    post(CashController::CE_MARKCHECK);
}

void MessageScreens::exitMarkCheck()
{
    if (window.currentStateId() == FSM_MARKCHECK)
        post(CashController::CE_EXITMARKCHECK);
}

void MessageScreens::tobaccoMarkEntered(const QString &mark)
{
    // The mark screen is left before the engine sees the mark. In the other order, a screen opened
    // by the engine in answer would receive this exit event.
    post(CashController::CE_EXIT);
    if (p.engine)
        p.engine->slotTobaccoMarkEntered(mark);
}

void MessageScreens::productMarkEntered(const QString &mark)
{
    post(CashController::CE_EXIT);
    if (p.engine)
        p.engine->slotProductMarkEntered(mark);
}

// --- restriction ---

void MessageScreens::showRestriction(int action, const QString &msg, int addInfo)
{
    // A level the table does not know (0 is "undefined") is asked as a
    // confirmation, never shown with another restriction's buttons.
    if (action < 1 || action > 3)
        action = 2;
    const QString caption = CashMainWidget::tr("Внимание");
    const QString yesKey = CashMainWidget::tr("Да");
    const QString yesText = CashMainWidget::tr("Подтвердить");
    const QString cancelKey = CashMainWidget::tr("Отмена");
    const QString cancelText = CashMainWidget::tr("Продолжить");
    MessageWidget *restriction = p.restrictionWidget;
    // Level 1 offers only the refusal button, level 2 both and level 3 only the confirmation. The
    // button mask matters as much as the captions, because slotAffirm() and slotDenial() test it.
    switch (action) {
    case 1:
        restriction->setButton(1, false, QString(), QString());
        restriction->setButton(2, true, cancelKey, cancelText);
        restriction->setMessage(caption, msg, MessageWidget::SecondButton);
        break;
    case 2:
        restriction->setButton(1, true, yesKey, yesText);
        restriction->setButton(2, true, cancelKey, cancelText);
        restriction->setMessage(caption, msg, MessageWidget::FirstButton | MessageWidget::SecondButton);
        break;
    // Only level 3 arrives here, as values outside 1 to 3 were turned into 2 above.
    default:
        restriction->setButton(1, true, yesKey, yesText);
        restriction->setButton(2, false, QString(), QString());
        restriction->setMessage(caption, msg, MessageWidget::FirstButton);
        break;
    }
    // addInfo is one of the AdditionalInput values; it selects the input line, and
    // restrictionExit() reads it again to tell what the answer was.
    restriction->setAdditionalInput(addInfo);
    post(CashController::CE_RESTRICT);
}

void MessageScreens::restrictionExit()
{
    MessageWidget *restriction = p.restrictionWidget;
    const bool answer = restriction->accepted();
    // A typed code is an answer of its own: it goes to the engine as a product code, and
    // signalRestrictChecked() is not emitted.
    if (answer && restriction->additionalInput() == MessageWidget::AI_CODE) {
        if (p.engine)
            p.engine->productCode(restriction->freeInputText(), Currency(0), false);
        return;
    }
    emit window.signalRestrictChecked(answer, restriction->inputText());
    if (!answer && p.engine)
        p.engine->refreshChequeView();
}

// --- age check ---

void MessageScreens::showAgeVerify(const QString &productName)
{
    p.ageRestrictionWidget->setRequest(productName);
    post(CashController::CE_AGERESTRICT);
}

void MessageScreens::ageVerifyRequest(const QString &sessionId)
{
    // QString::arg() fills the lowest-numbered marker present, so a lone %2 takes the first
    // argument.
    logMessage(p.sourceName, LOG_DEBG, QStringLiteral("sessionId: %2").arg(maskedId(sessionId)),
               QStringLiteral("CashMainWidget::MAXAgeVerifyRequest"));
    if (p.engine)
        p.engine->slotMAXAgeVerifyRequest(sessionId);
}

void MessageScreens::ageVerifyAnswer(bool result)
{
    if (result) {
        ageApproved();
        return;
    }
    // A negative answer posts no event and does not reach the engine: the age screen stays open
    // with a new prompt, and another scan can follow.
    p.ageRestrictionWidget->setQrText(
        CashMainWidget::tr("Возраст не подтверждён.\nСчитайте QR код ещё раз или проверьте документы."));
}

void MessageScreens::ageApproved()
{
    // As with the marks, the screen is left first, so the exit event cannot hit a screen the
    // engine opens next.
    post(CashController::CE_EXIT);
    if (p.engine)
        p.engine->slotAgeApproved();
}
