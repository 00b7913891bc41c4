/*
 * Converts between the rules files' bytes and QString, and refuses text that does not survive the
 * trip to bytes and back.
 */
#include "ui/windows1252.h"

#include <QList>
#include <QStringView>

#include "game/ansi_text.h"

namespace klvr {
namespace {

// The view borrows the string's buffer, so text must outlive it unchanged.
std::u16string_view Units(const QString& text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

[[noreturn]] void ThrowUnencodable(const QString& text, qsizetype position, std::string_view fieldName) {
  // toUcs4 joins a surrogate pair, so U+1F600 is reported whole and not as its first half, U+D83D.
  const char32_t codePoint = QStringView(text).mid(position).toUcs4().value(0);
  throw EAnsiTextError("The " + std::string(fieldName) + " field holds the character " +
                       QString::asprintf("U+%04X", static_cast<unsigned>(codePoint)).toStdString() +
                       ", which a rules file cannot store");
}

}  // namespace

QString FromAnsi(std::string_view bytes) {
  const std::u16string units = Windows1252ToUtf16(bytes);
  return QString::fromUtf16(units.data(), static_cast<qsizetype>(units.size()));
}

std::string ToAnsi(const QString& text, std::string_view fieldName) {
  // The encoder writes "?" for what it cannot hold, so a character that does not come back is one of those.
  std::string bytes = Utf16ToWindows1252(Units(text));
  const QString back = FromAnsi(bytes);
  if (back != text) {
    // For "ab→" back is "ab?", so position stops at 2 and U+2192 is reported.
    qsizetype position = 0;
    while (position < back.size() && back[position] == text[position]) ++position;
    ThrowUnencodable(text, position, fieldName);
  }
  return bytes;
}

}  // namespace klvr
