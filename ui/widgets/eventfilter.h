#pragma once

#include <QObject>
#include <QPointer>

namespace arifmetika {

// Routes the navigation keys of a search line and a list between the two:
// vertical movement goes to the list, Left and Right to the line.
class EventFilter : public QObject
{
    Q_OBJECT

public:
    explicit EventFilter(QObject *parent = nullptr);

    void setHorizontalTarget(QObject *target);
    void setVerticalTarget(QObject *target);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QObject> horizontal;
    QPointer<QObject> vertical;
};

} // namespace arifmetika
