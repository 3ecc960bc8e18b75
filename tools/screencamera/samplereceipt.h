/*
 * Builds the models, selection and mappers that a receipt screen displays, filled with one fixed
 * receipt. The constructor hangs them on the owner object, which must outlive their use, and
 * attach() connects the same set to one screen after another. Changes made to the models therefore
 * show on the next screen too.
 */
#pragma once

#include "ui/chequewidget.h"
#include "ui/models/chequeproxymodel.h"

#include <QDataWidgetMapper>
#include <QItemSelectionModel>
#include <QStandardItemModel>
#include <QStringList>

// What the engine would hand the receipt screen, for pictures and layout
// checks of the screens without an engine.
namespace screensample {

// Makes a one-row model with a text per column. The parent owns the model and the model owns its
// items.
inline QStandardItemModel *rowModel(const QStringList &texts, QObject *parent)
{
    auto *model = new QStandardItemModel(1, texts.size(), parent);
    for (int c = 0; c < texts.size(); ++c)
        model->setItem(0, c, new QStandardItem(texts.at(c)));
    return model;
}

// What the engine would hand the receipt screen: four lines, the totals and
// the cashier.
struct SampleReceipt
{
    explicit SampleReceipt(QObject *owner)
    {
        const QStringList rows[] = {
            {"000123", "Хлеб Бородинский нарезной", "45.90", "", "шт", "1.000", "45.90", "", "", "", "", "4601234567890"},
            {"004518", "Молоко ультрапастеризованное 3,2% 1 л", "89.00", "", "шт", "2.000", "178.00", "", "", "", "",
             "4607654321098"},
            {"010777", "Яблоки Гренни Смит", "159.90", "", "кг", "1.245", "199.08", "", "", "", "", "2400000012457"},
            {"000042", "Пакет-майка", "5.00", "", "шт", "1.000", "5.00", "", "", "", "", "4600000000424"},
        };
        lines = new QStandardItemModel(0, 13, owner);
        for (const QStringList &row : rows) {
            QList<QStandardItem *> items;
            for (const QString &text : row)
                items.append(new QStandardItem(text));
            // The rows above hold 12 texts, so one empty item is added to reach the 13 columns.
            while (items.size() < 13)
                items.append(new QStandardItem);
            lines->appendRow(items);
        }
        proxy = new ChequeProxyModel(owner);
        proxy->setSourceModel(lines);
        const char *const titles[] = {"Код", "Наименование", "Цена", "Кол-во", "Сумма"};
        int i = 0;
        // Titles are matched to keywords by position, so the proxy may give at most five keywords
        // here.
        for (const QString &keyword : proxy->defaultKeywords())
            proxy->addColumn(keyword, QString::fromUtf8(titles[i++]));
        selection = new QItemSelectionModel(proxy, owner);
        // Row 3 is the last of the four lines, the same goods that the header model names.
        selection->setCurrentIndex(proxy->index(3, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        header = new QDataWidgetMapper(owner);
        // The sums agree with the lines: 45.90 + 178.00 + 199.08 + 5.00 = 427.98, and less 12.98
        // that is 415.00. Change them together.
        header->setModel(rowModel({"000042", "Пакет-майка", "1.000", "427.98", "12.98", "415.00", "Чек продажи"}, owner));
        footer = new QDataWidgetMapper(owner);
        footer->setModel(lines);
        user = new QDataWidgetMapper(owner);
        user->setModel(rowModel({"Старший кассир", "Петрова Анна Сергеевна"}, owner));
    }

    void attach(ChequeWidget &screen)
    {
        // The mappers are shared between screens, so links to the previous screen's widgets go
        // first.
        for (QDataWidgetMapper *mapper : {header, footer, user})
            mapper->clearMapping();
        screen.setModels(proxy, selection, header, footer, user);
        // The engine stands the header mapper on its row.
        header->toLast();
        screen.setFontSize(11);
    }

    QStandardItemModel *lines = nullptr;
    ChequeProxyModel *proxy = nullptr;
    QItemSelectionModel *selection = nullptr;
    QDataWidgetMapper *header = nullptr;
    QDataWidgetMapper *footer = nullptr;
    QDataWidgetMapper *user = nullptr;
};

} // namespace screensample
