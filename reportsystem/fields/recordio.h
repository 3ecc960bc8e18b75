#pragma once

#include <bson/bson.h>

#include <QXmlStreamReader>

// Walking the nested parts of the XML and BSON forms. Every XML reader
// starts at its element's start tag and stops on its end tag, so a parent
// can read its children one after the other.
namespace ReportSystem {

// From the current start element to its matching end element, nested
// elements included; the reader then stands on that end element.
void skipElement(QXmlStreamReader &reader);

// Calls read(reader) for every child element of the current start element;
// read must leave the reader on the child's end element (skipElement for a
// child it does not know). Returns on the parent's end element.
template <typename Read>
void readChildElements(QXmlStreamReader &reader, Read read)
{
    if (!reader.isStartElement())
        return;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isEndElement())
            return;
        if (reader.isStartElement())
            read(reader);
    }
}

// Only the children of that name; the others are skipped.
template <typename Read>
void readChildElementsNamed(QXmlStreamReader &reader, const QString &name, Read read)
{
    readChildElements(reader, [&](QXmlStreamReader &child) {
        if (child.name() == name)
            read(child);
        else
            skipElement(child);
    });
}

// The object under key (an embedded document or array) as a read-only view;
// false when the key is absent or holds something else.
bool childObject(const bson_t *object, const char *key, bson_t *child);

// Every object element of the array under key, in order, as read(const
// bson_t *); other elements are passed over.
template <typename Read>
void forEachArrayObject(const bson_t *object, const char *key, Read read)
{
    bson_iter_t it;
    bson_iter_t element;
    if (!object || !bson_iter_init_find(&it, object, key) || !BSON_ITER_HOLDS_ARRAY(&it)
        || !bson_iter_recurse(&it, &element))
        return;
    while (bson_iter_next(&element)) {
        if (!BSON_ITER_HOLDS_DOCUMENT(&element))
            continue;
        uint32_t length = 0;
        const uint8_t *data = nullptr;
        bson_iter_document(&element, &length, &data);
        bson_t child;
        if (bson_init_static(&child, data, length))
            read(static_cast<const bson_t *>(&child));
    }
}

// Starts element "position" of an array under construction as an object.
void beginArrayObject(bson_t *array, int position, bson_t *element);

// The record (its appendToBson) as the next object of an array under
// construction, at that position.
template <typename Record>
void appendRecordToArray(const Record &record, bson_t *array, int position)
{
    bson_t element;
    beginArrayObject(array, position, &element);
    record.appendToBson(&element);
    bson_append_document_end(array, &element);
}

// An array under key with count objects, element i built by
// append(bson_t *, int); the element keys are "0", "1", ...
template <typename Append>
void appendObjectArray(bson_t *builder, const char *key, int count, Append append)
{
    bson_t array;
    bson_append_array_begin(builder, key, -1, &array);
    for (int i = 0; i < count; ++i) {
        bson_t element;
        beginArrayObject(&array, i, &element);
        append(&element, i);
        bson_append_document_end(&array, &element);
    }
    bson_append_array_end(builder, &array);
}

// One embedded object under key, built by append(bson_t *).
template <typename Append>
void appendObject(bson_t *builder, const char *key, Append append)
{
    bson_t child;
    bson_append_document_begin(builder, key, -1, &child);
    append(&child);
    bson_append_document_end(builder, &child);
}

} // namespace ReportSystem
