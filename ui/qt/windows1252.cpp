/*
 * Converts between QString and the core's texts; the 8-bit directions pass through UTF-16, so the
 * core's FieldText and FieldBytes alone decide how bytes and characters correspond.
 */
#include "ui/qt/windows1252.h"

namespace klvr {

QString ToQString(std::u16string_view text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

std::u16string ToUtf16(const QString& text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

QString FromAnsi(std::string_view bytes) { return ToQString(FieldText(bytes)); }

std::string ToAnsi(const QString& text, std::string_view fieldName) { return FieldBytes(ToUtf16(text), fieldName); }

}  // namespace klvr
