#pragma once

#include <QString>
#include <QStringList>

// One goods menu of the touch layouts: caption, picture and goods codes.
class GoodsCategory
{
public:
    GoodsCategory() = default;
    GoodsCategory(const QString &name, const QString &pictureName);

    QString name() const { return m_name; }
    QString pictureName() const { return m_pictureName; }
    void addCode(const QString &code);
    QStringList codes() const { return m_codes; }

private:
    QString m_name;
    QString m_pictureName;
    QStringList m_codes;
};
