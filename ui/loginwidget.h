#pragma once

#include <QDateTime>
#include <QWidget>

#include <functional>

class DblVTextLabel;
class FlatTextLabel;
class QLabel;
class QLineEdit;

// The screen shown while nobody is logged in: the password, the refusal of a
// login for a few seconds, the time in large digits and the version.
class LoginWidget : public QWidget
{
    Q_OBJECT

public:
    // Interval of the clock, also the step of the refusal countdown.
    static constexpr int TICK_MS = 1000;
    using TimeSource = std::function<QDateTime()>;

    explicit LoginWidget(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    void grabInput();
    void releaseInput();
    void clearPassword();

    // Tests drive the clock: a source of the time shown, and one timer step.
    void setTimeSource(TimeSource source);
    void tick();

    QLineEdit *passwordLine() const { return passwordEdit; }
    FlatTextLabel *denialTextLabel() const { return denialLabel; }
    FlatTextLabel *clockTextLabel() const { return clockLabel; }
    DblVTextLabel *versionTextLabel() const { return versionLabel; }
    int denialTime() const { return denialTimeLeft; }

    QSize sizeHint() const override { return QSize(300, 200); }

signals:
    void tryLogin(QString password);

public slots:
    void passwordEntered();
    void setDenialLabel(QString text, int showtime = 3000);

protected:
    void timerEvent(QTimerEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showTime();

    QLineEdit *passwordEdit = nullptr;
    FlatTextLabel *denialLabel = nullptr;
    DblVTextLabel *versionLabel = nullptr;
    FlatTextLabel *clockLabel = nullptr;
    FlatTextLabel *footerLabel = nullptr;
    FlatTextLabel *titleLabel = nullptr;
    QLabel *logoLabel = nullptr;
    int denialTimeLeft = 0;
    int clockTimerId = 0;
    TimeSource timeSource;
};
