#pragma once

#include <QAbstractItemModel>

namespace arifmetika {

class AuthMethodList;

// The prompts of the configured methods, one row each, for the login page.
class AuthModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    explicit AuthModel(const AuthMethodList *list = nullptr, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    friend class AuthMethodList;
    const AuthMethodList *m_list;
};

} // namespace arifmetika
