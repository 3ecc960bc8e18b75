#pragma once

#include <QDateTime>
#include <QWidget>

#include <functional>

class FlatTextLabel;
class QProgressBar;
class QStackedLayout;

// The two-line strip under every screen but the login: two status texts
// that may expire, the goods-receipt mark, the clock and, in one corner, the
// version or the printer's progress.
class StatusBar : public QWidget
{
    Q_OBJECT

public:
    using TimeSource = std::function<QDateTime()>;

    explicit StatusBar(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    void setVersionLabel(const QString &text);
    // Tests drive the clock: a source of the time shown, and one timer step.
    void setTimeSource(TimeSource source);
    void tick();

    FlatTextLabel *topTextLabel() const { return topLabel; }
    FlatTextLabel *bottomTextLabel() const { return bottomLabel; }
    FlatTextLabel *clockTextLabel() const { return clockLabel; }
    FlatTextLabel *versionTextLabel() const { return versionLabel; }
    FlatTextLabel *printGoodsTextLabel() const { return printGoodsLabel; }
    QProgressBar *progress() const { return progressBar; }
    QStackedLayout *corner() const { return cornerStack; }
    int interval() const { return tickInterval; }

    QSize sizeHint() const override { return QSize(600, 10); }

public slots:
    void setStatus0(QString text, int duration = -1);
    void setStatus1(QString text, int duration = -1);
    void setPrintGoods(bool value);
    void setMaximum(int maximum);
    void setMinimum(int minimum);
    void setRange(int maximum, int minimum = 0);
    void setValue(int value);

protected:
    void timerEvent(QTimerEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitHeight();

    const int tickInterval = 500;
    FlatTextLabel *topLabel = nullptr;
    FlatTextLabel *bottomLabel = nullptr;
    FlatTextLabel *clockLabel = nullptr;
    QStackedLayout *cornerStack = nullptr;
    QProgressBar *progressBar = nullptr;
    FlatTextLabel *versionLabel = nullptr;
    FlatTextLabel *printGoodsLabel = nullptr;
    int topTimeLeft = -1;
    int bottomTimeLeft = -1;
    int timerId = 0;
    TimeSource timeSource;
};
