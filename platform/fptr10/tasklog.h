#pragma once

#include "platform/fptr10/fptr10control.h"

#include <string>

// The stand-in's task log: one JSON line per method call.
namespace fptr10sim {

std::string utf8(const std::wstring &text);
// A JSON string literal of UTF-8 text, quotes and control characters escaped.
std::string jsonString(const std::string &utf8Text);

} // namespace fptr10sim
