/*
 * Turns the register's raw answers into values for the rest of the driver: rouble sums become
 * whole kopecks, shift and document codes become translated texts. The static helpers use no
 * state; modeText feeds them the stored codes.
 */
#include "fiscal/atol/atoldevicestate.h"

#include "core/rounding.h"

qint64 AtolDeviceState::kopecks(double roubles)
{
    // Rounded because a plain cast truncates: 0.29 * 100.0 comes out just below 29 and would lose
    // a kopeck.
    return qint64(misc::roundToInt(roubles * 100.0));
}

QString AtolDeviceState::shiftStateText(int state)
{
    switch (state) {
    case 1: return tr("Смена открыта");
    case 2: return tr("Смена истекла");
    default: return tr("Смена закрыта");
    }
}

QString AtolDeviceState::documentTypeText(int type)
{
    switch (type) {
    case 0: return tr("Документ закрыт");
    case 1: return tr("Чек прихода");
    case 2: return tr("Чек возврата прихода");
    case 3: return tr("Чек расхода");
    case 4: return tr("Чек возврата расхода");
    case 5: return tr("Документ открытия смены");
    case 6: return tr("Документ закрытия смены");
    case 7: return tr("Документ пере/регистрации");
    case 8: return tr("Документ закрытия архива ФН");
    case 11: return tr("Отчёт о состоянии расчётов");
    case 12: return tr("Чек коррекции прихода");
    case 13: return tr("Чек коррекции возврата прихода");
    case 14: return tr("Чек коррекции расхода");
    case 15: return tr("Чек коррекции возврата расхода");
    case 20: return tr("Сервисный документ");
    case 21: return tr("Копия документа");
    // Codes without a text of their own, such as 9, 10 or 16, land here too.
    default: return tr("Чек закрыт");
    }
}

QString AtolDeviceState::modeText() const
{
    return QStringLiteral("%1. %2").arg(shiftStateText(shiftState), documentTypeText(documentType));
}
