#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace loyalty {

// The loyalty-proxy client; in its least form it is always off.
class Module : public QObject
{
    Q_OBJECT

public:
    explicit Module(QObject *parent = nullptr);

    // Not available yet: asking for the module on keeps it off (logged).
    void setModuleEnabled(bool enabled);
    bool isEnabled() const { return false; }

    bool hasCommittedOperations() const { return false; }
    bool dataSourceFlag() const { return false; }
    void reset() {}

    // The module's screen, hosted by the main window.
    void setWidget(QWidget *widget) { m_widget = widget; }
    QWidget *widget() const { return m_widget; }

private:
    QPointer<QWidget> m_widget;
};

} // namespace loyalty
