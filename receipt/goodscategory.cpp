/*
 * Stores a menu's goods codes in the order added, keeping duplicates.
 */
#include "receipt/goodscategory.h"

GoodsCategory::GoodsCategory(const QString &name, const QString &pictureName)
    : m_name(name),
      m_pictureName(pictureName)
{
}

void GoodsCategory::addCode(const QString &code)
{
    m_codes.append(code);
}
