#pragma once

#include <QDate>
#include <QWidget>

class FlatTextLabel;
class FramedGroupWidget;
class FramedIntEdit;
class QIntValidator;
class QPushButton;

// The fiscal register's report for a period of dates: start and end as
// year, month and day fields, checked before the report is asked for.
class FiscalReportWidget : public QWidget
{
    Q_OBJECT

public:
    enum Field { StartYear, StartMonth, StartDay, EndYear, EndMonth, EndDay, FieldCount };

    FiscalReportWidget(QWidget *parent = nullptr, Qt::WindowFlags f = Qt::WindowFlags(), bool touch = false);

    // Field 0 current and active, both labels empty; the dates stay.
    void reset();

    int currentField() const { return m_currentField; }
    FramedIntEdit *field(int which) const;
    QString errorText() const;
    QString resultText() const;
    bool isTouch() const { return m_touch; }

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void signalStartFiscalReport(QDate start, QDate end);

public slots:
    void slotLeft();
    void slotRight();
    void slotUp();
    void slotDown();
    void slotValidateDates();
    void slotBack();

private:
    int fullYear(int field) const;
    // The day field's maximum after the year or month of its date changed.
    void adjustDayMaximum(int field);
    void moveTo(int field);

    int m_currentField = StartYear;
    FlatTextLabel *m_title;
    FlatTextLabel *m_subtitle;
    FramedIntEdit *m_fields[FieldCount];
    FramedGroupWidget *m_fromGroup;
    FramedGroupWidget *m_toGroup;
    FlatTextLabel *m_error;
    FlatTextLabel *m_result;
    QIntValidator *m_validators[FieldCount];
    const bool m_touch;
};
