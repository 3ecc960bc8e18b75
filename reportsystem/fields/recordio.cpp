/*
 * Provides the non-template steps for walking nested XML and BSON, on which the templates in the
 * header build.
 */
#include "reportsystem/fields/recordio.h"

namespace ReportSystem {

void skipElement(QXmlStreamReader &reader)
{
    // On an end tag, skipCurrentElement would run on through the rest of the parent.
    if (reader.isStartElement())
        reader.skipCurrentElement();
}

bool childObject(const bson_t *object, const char *key, bson_t *child)
{
    bson_iter_t it;
    if (!object || !bson_iter_init_find(&it, object, key))
        return false;
    uint32_t length = 0;
    const uint8_t *data = nullptr;
    if (BSON_ITER_HOLDS_DOCUMENT(&it))
        bson_iter_document(&it, &length, &data);
    else if (BSON_ITER_HOLDS_ARRAY(&it))
        bson_iter_array(&it, &length, &data);
    else
        return false;
    // The view borrows the bytes of object, which must outlive child and stay unchanged.
    return bson_init_static(child, data, length);
}

void beginArrayObject(bson_t *array, int position, bson_t *element)
{
    char buffer[16];
    const char *key = nullptr;
    // For small numbers libbson points key at its own static text, not at buffer, so only key may
    // be used; position 12 gives "12" with length 2.
    const size_t length = bson_uint32_to_string(uint32_t(position), &key, buffer, sizeof buffer);
    bson_append_document_begin(array, key, int(length), element);
}

} // namespace ReportSystem
