// The rules files' 8-bit text (Windows-1252) as the Qt controls show it, and back, by the editor's
// field text rules.
#pragma once

#include <string>
#include <string_view>

#include <QString>

#include "editor/field_text.h"

namespace klvr {

QString ToQString(std::u16string_view text);
std::u16string ToUtf16(const QString& text);

QString FromAnsi(std::string_view bytes);

// Throws EAnsiTextError naming the first character that has no byte; fieldName says where it was typed.
std::string ToAnsi(const QString& text, std::string_view fieldName);

}  // namespace klvr
