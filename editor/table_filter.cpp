// The filter's words and conditions: the text split at spaces, an operator with spaces around it taken
// with its column and number, and "build time" taken as one column's name.
#include "editor/table_filter.h"

#include <algorithm>

#include "editor/units_columns.h"
#include "editor/value_order.h"

namespace klvr {
namespace {

// One of these anywhere in a term makes ReadFilter read it as a condition and not as a part of a
// name.
constexpr std::u16string_view kOperatorCharacters = u"<>=!";

struct TOperatorRow {
  std::u16string_view Text;
  TComparison Comparison;
};
// Two characters before one, so that "<=" is not read as "<".
constexpr std::array<TOperatorRow, 7> kOperators{{{u"<=", TComparison::LessOrEqual},
                                                  {u">=", TComparison::GreaterOrEqual},
                                                  {u"!=", TComparison::NotEqual},
                                                  {u"==", TComparison::Equal},
                                                  {u"<", TComparison::Less},
                                                  {u">", TComparison::Greater},
                                                  {u"=", TComparison::Equal}}};

bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }
bool IsOperatorCharacter(char16_t c) { return kOperatorCharacters.find(c) != std::u16string_view::npos; }

// A caption folded, without its spaces: "buildtime".
std::u16string Squeezed(std::u16string_view text) {
  std::u16string squeezed;
  for (const char16_t c : text) {
    if (!IsSpace(c)) squeezed.push_back(Folded(c));
  }
  return squeezed;
}

// Squeezes both sides, so "Build Time" and "buildtime" find the same column. The kind is checked
// because a compared column has the same caption as its value column.
std::optional<TField> ValueColumnNamed(std::u16string_view name) {
  const std::u16string squeezed = Squeezed(name);
  for (const TColumnDescriptor& column : kUnitsColumns) {
    if (column.Kind == TColumnKind::Value && Squeezed(column.Caption) == squeezed) return column.Field;
  }
  return std::nullopt;
}

std::u16string ValueCaptions() {
  std::u16string captions;
  for (const TColumnDescriptor& column : kUnitsColumns) {
    if (column.Kind != TColumnKind::Value) continue;
    captions += (captions.empty() ? u"" : u", ") + std::u16string(column.Caption);
  }
  return captions;
}

std::u16string Quoted(std::u16string_view text) { return u"\"" + std::u16string(text) + u"\""; }

// The text's words; an operator takes the words either side of it that stand apart from it ("cost > 500"),
// and a condition whose column is two words takes the word before it ("build time<100").
std::vector<std::u16string> Words(std::u16string_view text) {
  std::vector<std::u16string> words;
  // Set when the last word ends in an operator character, so that the next word completes it:
  // "cost", ">" and "500" grow to "cost>" and then "cost>500".
  bool joinNext = false;
  std::size_t at = 0;
  while (at < text.size()) {
    if (IsSpace(text[at])) {
      ++at;
      continue;
    }
    std::size_t end = at;
    while (end < text.size() && !IsSpace(text[end])) ++end;
    std::u16string word(text.substr(at, end - at));
    at = end;
    // A word that already holds an operator takes no second one: in "cost>500 <3" the "<3" stays a
    // term of its own, and ReadCondition then reports that it has no column.
    const bool joinsBefore = IsOperatorCharacter(word.front()) && !words.empty() &&
                             !std::any_of(words.back().begin(), words.back().end(), IsOperatorCharacter);
    if ((joinNext || joinsBefore) && !words.empty()) {
      words.back() += word;
    } else {
      words.push_back(std::move(word));
    }
    joinNext = IsOperatorCharacter(words.back().back());
  }
  // A second pass, as the operators must be attached to their words first. "build time<100"
  // arrives as "build" and "time<100"; "time" names no column but "buildtime" does, so the two are
  // joined.
  for (std::size_t i = 1; i < words.size(); ++i) {
    const std::size_t op = words[i].find_first_of(kOperatorCharacters);
    // A word whose own part before the operator names a column is left alone, so in "tank cost<5"
    // the "tank" remains a separate word.
    if (op == std::u16string::npos || op == 0 || ValueColumnNamed(std::u16string_view(words[i]).substr(0, op))) continue;
    if (ValueColumnNamed(words[i - 1] + words[i].substr(0, op))) {
      words[i - 1] += words[i];
      // The word that moves into place i is passed over by the loop's step. It could not join the
      // one before it, which is now a whole condition and no beginning of a column's name.
      words.erase(words.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  return words;
}

// A condition "column operator number", or why it is none.
std::u16string ReadCondition(std::u16string_view term, std::size_t op, TFilterTerm& read) {
  // Opens each message, so that the user sees which term is meant. An empty result means success;
  // after a message, read may be partly filled and must not be used.
  const std::u16string whole(term);
  const std::u16string_view column = term.substr(0, op);
  std::u16string_view rest = term.substr(op);
  const auto row = std::find_if(kOperators.begin(), kOperators.end(),
                                [&](const TOperatorRow& r) { return rest.starts_with(r.Text); });
  // The whole run of operator characters, for the message: "cost=>5" is reported with "=>", not
  // just the "=" that the table matches.
  const std::u16string_view shown = rest.substr(0, rest.find_first_not_of(kOperatorCharacters));
  // A further operator character after the matched one refuses runs such as "=>" or "<>". The size
  // is tested first because the term may end with its operator.
  if (row == kOperators.end() || (rest.size() > row->Text.size() && IsOperatorCharacter(rest[row->Text.size()]))) {
    return whole + u": " + Quoted(shown) + u" is no comparison (<, <=, >, >=, =, !=)";
  }
  if (column.empty()) return whole + u": no column before " + Quoted(row->Text);
  // A set Field is also what tells Matches that the term is a condition and not a word.
  read.Field = ValueColumnNamed(column);
  if (!read.Field) return whole + u": " + Quoted(column) + u" is no value column (" + ValueCaptions() + u")";
  read.Comparison = row->Comparison;
  rest.remove_prefix(row->Text.size());
  if (rest.empty()) return whole + u": no number after " + Quoted(row->Text);
  std::u16string_view number = rest.starts_with(u'+') ? rest.substr(1) : rest;
  // Without the second test "+-5" would pass, since only "-5" is left once the plus is taken off.
  if (!IsWholeNumber(number) || (rest.starts_with(u'+') && number.starts_with(u'-'))) {
    // Picks the message: "12a" holds a digit and is "no whole number", while "abc" is "no number".
    const bool digits = std::any_of(rest.begin(), rest.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
    return whole + u": " + Quoted(rest) + (digits ? u" is no whole number" : u" is no number");
  }
  read.Number.assign(number.begin(), number.end());
  return {};
}

bool Meets(const std::optional<std::string>& value, const TFilterTerm& term) {
  // Comes before the comparison, so a missing value does not meet "!=" either: "speed!=0" drops a
  // row without a speed, while "-speed=0" keeps it.
  if (!value || !IsWholeNumber(std::string_view(*value))) return false;
  const int order = CompareValues(value, term.Number);
  switch (term.Comparison) {
    case TComparison::Less: return order < 0;
    case TComparison::LessOrEqual: return order <= 0;
    case TComparison::Greater: return order > 0;
    case TComparison::GreaterOrEqual: return order >= 0;
    case TComparison::Equal: return order == 0;
    // Leaves the switch for the return below, which also gives the function a result on every
    // path.
    case TComparison::NotEqual: break;
  }
  return order != 0;
}

bool Matches(const TFilterTerm& term, const TFilterRow& row) {
  // Values is indexed by the field's own number, so its order must stay that of TField.
  if (term.Field) return Meets(row.Values[static_cast<std::size_t>(*term.Field)], term);
  return ContainsFolded(row.House, term.Word) || ContainsFolded(row.Category, term.Word) ||
         ContainsFolded(row.Unit, term.Word);
}

}  // namespace

// A lone "-" is a word begun: it leaves nothing out yet.
TFilterReading ReadFilter(std::u16string_view text) {
  TFilterReading reading;
  for (const std::u16string& word : Words(text)) {
    std::u16string_view term = word;
    TFilterTerm read;
    // The minus is taken off before the operator is looked for, so "-cost>500" is read as a
    // condition on "cost" that leaves rows out.
    if (term.starts_with(u'-') && term.size() > 1) {
      read.LeavesOut = true;
      term.remove_prefix(1);
    } else if (term == u"-") {
      continue;
    }
    if (const std::size_t op = term.find_first_of(kOperatorCharacters); op != std::u16string_view::npos) {
      reading.Error = ReadCondition(term, op, read);
      // Returns the error with an empty filter, dropping the terms read so far, so the caller
      // never gets half of what was typed.
      if (!reading.Error.empty()) return {{}, reading.Error};
    } else {
      read.Word = term;
    }
    reading.Filter.Terms.push_back(std::move(read));
  }
  return reading;
}

bool Keeps(const TTableFilter& filter, const TFilterRow& row) {
  // A plain term needs a match and a "-" term needs none, so in both cases the row stays when the
  // match differs from LeavesOut.
  return std::all_of(filter.Terms.begin(), filter.Terms.end(),
                     [&](const TFilterTerm& term) { return Matches(term, row) != term.LeavesOut; });
}

}  // namespace klvr
