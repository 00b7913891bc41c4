/*
 * Reads and saves a rules file in the simplest way, on the whole text at once, to give results
 * that others can be compared with. The text up to the first Ctrl-Z is cut into lines, and Walk
 * finds the section each line belongs to and hands on its value lines. ModelRead and ModelSave
 * both go through Walk, so they agree on which lines count. Lines and values are views into the
 * caller's file, which must outlive them.
 */
#include "tests/model/format_model.h"

#include <climits>

namespace klvr::model {
namespace {

constexpr char kCtrlZ = 26;

struct TLine {
  std::string_view Text;
  std::string_view End;  // "\r\n", "\r", "\n" or nothing
};

// The file's bytes before its first Ctrl-Z.
std::string_view TextOf(std::string_view file) { return file.substr(0, file.find(kCtrlZ)); }

bool EndsLine(char c) { return c == '\r' || c == '\n'; }

// "a\r\nb\rc" gives three lines, ending in "\r\n", "\r" and nothing. A line end at the very end of
// the text adds no empty line after it. Each Text and End joined in order give the text back
// exactly, which ModelSave relies on.
std::vector<TLine> LinesOf(std::string_view text) {
  std::vector<TLine> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t stop = start;
    while (stop < text.size() && !EndsLine(text[stop])) ++stop;
    std::size_t endLength = 0;
    if (stop < text.size()) endLength = text[stop] == '\r' && stop + 1 < text.size() && text[stop + 1] == '\n' ? 2 : 1;
    lines.push_back({text.substr(start, stop - start), text.substr(stop, endLength)});
    start = stop + endLength;
  }
  return lines;
}

enum class TKey { Cost, BuildTime, Speed, Health };

std::string_view NameOf(TKey key) {
  switch (key) {
    case TKey::Cost: return "Cost";
    case TKey::BuildTime: return "BuildTime";
    case TKey::Speed: return "Speed";
    case TKey::Health: return "Health";
  }
  return "";
}

struct TValueLine {
  TKey Key;
  std::string_view Value;
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The name must stand at the very start of the line and in this exact case. Blanks around the "="
// are dropped but those after the value are kept: "Cost =  12 " gives "12 ".
std::optional<TValueLine> ValueLineOf(std::string_view line) {
  for (const TKey key : {TKey::Cost, TKey::BuildTime, TKey::Speed, TKey::Health}) {
    const std::string_view name = NameOf(key);
    if (line.empty() || line[0] != name[0] || !line.starts_with(name)) continue;
    std::size_t i = name.size();
    while (i < line.size() && IsBlank(line[i])) ++i;
    // No name is the start of another, so once one has matched there is no need to try the rest.
    // "Costs=1" ends here, as "s" is not "=".
    if (i == line.size() || line[i] != '=') return std::nullopt;
    ++i;
    while (i < line.size() && IsBlank(line[i])) ++i;
    return TValueLine{key, line.substr(i)};
  }
  return std::nullopt;
}

// One space before the bracket is allowed; two spaces or a tab make it an ordinary line.
bool StartsNextSection(std::string_view line) {
  return (!line.empty() && line[0] == '[') || (line.size() > 1 && line[0] == ' ' && line[1] == '[');
}

// The whole line must equal the header, so trailing blanks or a comment make it unknown. If two
// headers are the same, the first wins.
std::optional<int> HeaderOf(std::string_view line, const THeaders& headers) {
  for (std::size_t i = 0; i < headers.size(); ++i) {
    if (headers[i] == line) return static_cast<int>(i);
  }
  return std::nullopt;
}

// A text as messages quote it: a backslash, a tab, a CR and an LF as "\\", "\t", "\r" and "\n", and the
// other bytes that are no text as "\x" and two upper-case hex digits.
std::string MessageQuoted(std::string_view text) {
  std::string quoted = "'";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '\\': quoted += "\\\\"; continue;
      case '\t': quoted += "\\t"; continue;
      case '\r': quoted += "\\r"; continue;
      case '\n': quoted += "\\n"; continue;
      default: break;
    }
    // Bytes from 0x80 up are passed on as they are.
    if (byte < 0x20 || byte == 0x7F) {
      constexpr char kHex[] = "0123456789ABCDEF";
      quoted += {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xF]};
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

// Cuts at the first "." or blank, so "12.5" reads as "12", and ".5" as an empty text, which is no
// number.
std::string_view SpeedTextOf(std::string_view value) {
  std::size_t end = 0;
  while (end < value.size() && value[end] != '.' && !IsBlank(value[end])) ++end;
  return value.substr(0, end);
}

std::optional<std::int32_t> SpeedOf(std::string_view value) {
  std::string_view text = SpeedTextOf(value);
  // Needed because the "+" is taken off first, after which "+-5" would pass as -5. "-+5" fails by
  // itself, since "+" is no digit.
  if (text.starts_with("+-")) return std::nullopt;
  if (text.starts_with("+")) text.remove_prefix(1);
  bool negative = false;
  if (text.starts_with("-")) {
    negative = true;
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  long long number = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + (c - '0');
    // Stops before number can outgrow long long, however many digits follow. 2147483648 is let
    // through here because it is valid after a minus sign; without one, the check after the loop
    // refuses it.
    if (number > static_cast<long long>(INT_MAX) + 1) return std::nullopt;
  }
  if (negative) number = -number;
  if (number > INT_MAX || number < INT_MIN) return std::nullopt;
  return static_cast<std::int32_t>(number);
}

// Calls f(unit, line, value line) for each value line of a catalog section, and header(unit) for each
// header line. f returns false to end the walk.
template <class Header, class Value>
void Walk(const std::vector<TLine>& lines, const THeaders& headers, Header header, Value f) {
  constexpr int kNone = -1;
  int section = kNone;
  for (const TLine& line : lines) {
    // Every catalog header starts a next section.
    if (StartsNextSection(line.Text)) {
      // An unknown section gives kNone too, so its lines are skipped until a catalog header comes.
      section = HeaderOf(line.Text, headers).value_or(kNone);
      if (section != kNone) header(section);
      continue;
    }
    if (section == kNone) continue;
    const std::optional<TValueLine> value = ValueLineOf(line.Text);
    if (!value) continue;
    const int unit = section;
    // Health closes its section: value lines after it are ignored until the next header. The unit
    // was copied before this, so the Health line itself still reaches f.
    if (value->Key == TKey::Health) section = kNone;
    if (!f(unit, line, *value)) return;
  }
}

}  // namespace

// units needs an entry for each header, as the index is not checked. Values not in the file keep
// what they had, and a later line for the same field replaces an earlier one. A bad Speed ends the
// read, but what was read before it stays.
std::optional<std::string> ModelRead(std::string_view file, const THeaders& headers, std::vector<TModelUnit>& units) {
  std::optional<std::string> error;
  const std::vector<TLine> lines = LinesOf(TextOf(file));
  Walk(lines, headers, [&](int unit) { units[unit].Loaded = true; },
       [&](int index, const TLine&, const TValueLine& value) {
         TModelUnit& unit = units[index];
         switch (value.Key) {
           case TKey::Cost: unit.Cost = std::string(value.Value); break;
           case TKey::BuildTime: unit.BuildTime = std::string(value.Value); break;
           case TKey::Health: unit.Health = std::string(value.Value); break;
           case TKey::Speed:
             if (const std::optional<std::int32_t> speed = SpeedOf(value.Value)) {
               unit.Speed = speed;
               break;
             }
             error = MessageQuoted(SpeedTextOf(value.Value)) + " is not a valid integer value";
             return false;
         }
         return true;
       });
  return error;
}

std::string ModelSave(std::string_view file, const THeaders& headers, const std::vector<TModelUnit>& units) {
  const std::string_view text = TextOf(file);
  const std::vector<TLine> lines = LinesOf(text);
  // One entry for each line; an empty one means that the line is kept as it stands.
  std::vector<std::optional<std::string>> written(lines.size());
  Walk(lines, headers, [](int) {}, [&](int index, const TLine& line, const TValueLine& value) {
    const TModelUnit& unit = units[index];
    if (!unit.Loaded) return true;
    std::optional<std::string> now;
    bool same = false;
    switch (value.Key) {
      case TKey::Cost: now = unit.Cost; break;
      case TKey::BuildTime: now = unit.BuildTime; break;
      case TKey::Health: now = unit.Health; break;
      case TKey::Speed:
        if (unit.Speed) now = std::to_string(*unit.Speed);
        // Speeds are compared as numbers, so a line with "+5" or "5.7" stays untouched while the
        // unit's speed is 5. A speed that cannot be read equals none and is replaced.
        same = unit.Speed && SpeedOf(value.Value) == unit.Speed;
        break;
    }
    if (value.Key != TKey::Speed) same = now == value.Value;
    // Walk passes references to the elements of lines themselves, so the distance from the first
    // one is the line's index. A field the unit does not hold leaves its line alone.
    if (now && !same) written[static_cast<std::size_t>(&line - lines.data())] = std::string(NameOf(value.Key)) + " = " + *now;
    return true;
  });
  std::string saved;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // A replaced line keeps its own line end, so mixed line ends survive a save.
    saved += written[i] ? std::string_view(*written[i]) : lines[i].Text;
    saved += lines[i].End;
  }
  // Whatever follows from the first Ctrl-Z on, that byte included, is carried over unchanged.
  return saved += file.substr(text.size());
}

}  // namespace klvr::model
