// The fuzzer's bytes read as a user's input: typing, values of a rules file, a table cell's text. Each
// draws in a fixed order, so that the corpus reaches the same code from one build to the next.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <string>

#include "rules/fields.h"

namespace klvr::fuzz {

// Typing of any of the characters a panel's fields meet: digits, blanks, what the ANSI page holds and
// what it does not, a line end, a surrogate pair.
std::u16string RandomTyping(FuzzedDataProvider& input);

// A field's value as a rules file may hold it; a Speed is mostly a number.
std::string RandomValue(FuzzedDataProvider& input, TField field);

// What a table cell is given: typing without line ends, or for a speed a number at the edges of 32 bits.
std::u16string RandomCellText(FuzzedDataProvider& input, TField field);

// One of the fields the pages' panels type into.
TField RandomTextField(FuzzedDataProvider& input);

inline constexpr TField kTextFields[] = {TField::Cost, TField::BuildTime, TField::Health};

}  // namespace klvr::fuzz
