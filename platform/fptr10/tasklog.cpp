/*
 * Turns one recorded register call into a single line of JSON text. The line is built front to
 * back by appending: wide strings are first converted to UTF-8 and then escaped, raw bytes become
 * hex digits, and numbers bypass the locale. The functions keep no shared state, so each result
 * depends on its argument alone.
 */
#include "platform/fptr10/tasklog.h"

#include <charconv>
#include <system_error>

namespace {

// The lead byte holds the top bits and each following byte six more: 0x416 is below 0x800, so it
// becomes 0xC0 | 0x10 = 0xD0, then 0x80 | 0x16 = 0x96.
void appendUtf8(std::string &out, unsigned long c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

} // namespace

namespace fptr10sim {

std::string utf8(const std::wstring &text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned long c = static_cast<unsigned long>(text[i]);
        // Two-byte wide characters carry surrogate pairs.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size()) {
            const unsigned long low = static_cast<unsigned long>(text[i + 1]);
            if (low >= 0xDC00 && low < 0xE000) {
                // Each half carries ten bits: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 =
                // 0x1F600. The extra step of i keeps the low half from being encoded again.
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        appendUtf8(out, c);
    }
    return out;
}

std::string jsonString(const std::string &utf8Text)
{
    std::string out = "\"";
    for (const char ch : utf8Text) {
        // Where char is signed, bytes of multi-byte UTF-8 characters are negative and would pass
        // the c < 0x20 test below; unsigned, they are copied through unchanged.
        const unsigned char c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                static const char digits[] = "0123456789abcdef";
                out += "\\u00";
                out += digits[c >> 4];
                out += digits[c & 0x0F];
            } else {
                out += ch;
            }
        }
    }
    out += '"';
    return out;
}

// Numbers are JSON whatever the process's locale: never the C library's
// formatting, which writes 89,9 under ru_RU.
static std::string number(double value)
{
    // Fifteen significant digits hide binary rounding noise: the sum 0.1 + 0.2 is written as 0.3.
    char buffer[40];
    const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    return r.ec == std::errc() ? std::string(buffer, r.ptr) : std::string("0");
}

template <typename Integer>
static std::string number(Integer value)
{
    // A 64-bit integer takes at most 20 characters with its sign, so the conversion cannot run out
    // of room.
    char buffer[24];
    const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, r.ptr);
}

static std::string hex(const std::string &bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : bytes) {
        const unsigned char c = static_cast<unsigned char>(ch);
        out += digits[c >> 4];
        out += digits[c & 0x0F];
    }
    return out;
}

std::string taskJsonLine(const Task &task)
{
    std::string line = "{\"method\":" + jsonString(task.method) + ",\"params\":[";
    for (size_t i = 0; i < task.params.size(); ++i) {
        const Param &p = task.params[i];
        // The comma goes before every parameter but the first, so an empty list stays [].
        if (i)
            line += ',';
        line += "{\"id\":" + number(p.id) + ",\"type\":";
        switch (p.type) {
        case ParamType::Int: line += "\"int\",\"value\":" + number(p.number); break;
        case ParamType::Double: line += "\"double\",\"value\":" + number(p.real); break;
        // Bool shares the number field with Int; any nonzero value is written as true.
        case ParamType::Bool: line += std::string("\"bool\",\"value\":") + (p.number ? "true" : "false"); break;
        case ParamType::String: line += "\"string\",\"value\":" + jsonString(utf8(p.text)); break;
        case ParamType::Bytes: line += "\"bytes\",\"value\":" + jsonString(hex(p.bytes)); break;
        }
        line += '}';
    }
    // No line end is added, so the caller has to separate the records.
    line += "],\"returned\":" + number(task.returned) + ",\"error\":" + number(task.error) +
            ",\"text\":" + jsonString(utf8(task.text)) + "}";
    return line;
}

} // namespace fptr10sim
