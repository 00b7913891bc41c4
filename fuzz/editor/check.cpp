/*
 * Failed checks print to stderr and abort, which the fuzzer takes as a crash; text helpers work
 * one UTF-16 unit at a time.
 */
#include "check.h"

#include <cstdio>
#include <cstdlib>

#include "rules/catalog.h"

namespace klvr::fuzz {

void Fail(const std::string& what) {
  std::fprintf(stderr, "editor_fuzz: %s\n", what.c_str());
  std::abort();
}

std::string Narrow(std::u16string_view text) {
  std::string narrow;
  for (const char16_t c : text) narrow += c < 0x80 ? static_cast<char>(c) : '?';
  return narrow;
}

std::u16string Folded(std::u16string text) {
  for (char16_t& c : text) c = c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
  return text;
}

int PageOf(char letter) {
  for (int page = 0; page < 5; ++page) {
    if (kHouseLetters[page] == letter) return page;
  }
  Fail("a key without a house letter");
}

}  // namespace klvr::fuzz
