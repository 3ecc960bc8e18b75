#include "reportsystem/documentheaderproxymodel.h"

#include "reportsystem/documentheadermodel.h"

namespace {

QVector<ColumnProxyModel::Keyword> keywords()
{
    using M = DocumentHeaderModel;
    const std::pair<const char *, int> table[] = {
        {"DATE", M::DATE},           {"TIME", M::TIME},         {"DATETIME", M::DATETIME},
        {"TYPE", M::TYPE},           {"SHIFT", M::SHIFT},       {"CASH", M::CASH},
        {"NUMBER", M::NUMBER},       {"ECR", M::ECR},           {"DOCSTATUS", M::DOCSTATUS},
        {"SHORTSTATUS", M::SHORTSTATUS}, {"REFERENCE", M::REFERENCE}, {"VERSION", M::VERSION},
        {"SUBTOTAL", M::SUBTOTAL},   {"DISCOUNT", M::DISCOUNT}, {"TOTAL", M::TOTAL},
    };
    QVector<ColumnProxyModel::Keyword> out;
    for (const auto &k : table)
        out.append({QString::fromLatin1(k.first), k.second, QString(), 1});
    return out;
}

} // namespace

DocumentHeaderProxyModel::DocumentHeaderProxyModel(QObject *parent) : ColumnProxyModel(keywords(), {}, parent) {}
