#pragma once

#include <QFrame>

class FlatTextLabel;
class QLayout;
class QVBoxLayout;

// A captioned frame around rows of fields.
class FramedGroupWidget : public QFrame
{
    Q_OBJECT

public:
    explicit FramedGroupWidget(const QString &caption, QWidget *parent = nullptr,
                               Qt::WindowFlags f = Qt::WindowFlags());

    // A row below the caption.
    void addLayout(QLayout *layout, int stretch = 0);
    QString caption() const;

private:
    FlatTextLabel *m_caption;
    QVBoxLayout *m_layout;
};
