/*
 * Checks what a lookup of keys and values in the text of a Wine registry file gives for
 * well-formed, malformed and oversized input. The tests build file text, most with WithData or as
 * a whole file in a TLookupCase, and pass it through Find, which runs both lookup functions and
 * compares them before handing back one result. A result keeps "the key is there" apart from "the
 * value is there", and a value apart from its being a string, so the tests check these separately.
 */
#include "game/wine_registry_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

namespace klvr::test {
namespace {

// The name as a caller gives it, with single backslashes. In the file each of them is doubled, so
// a match also shows that key names are unescaped before they are compared.
constexpr char kKey[] = "Software\\Brannock\\Kelvar";
constexpr char kValue[] = "InstallPath";

// Looks the key up in the file given whole, and again given a few bytes a read, so that every line end,
// escape and name falls across the refills of the reader's buffer: both give the same.
TKeyLookup Find(const std::string& fileText, const std::string& key = kKey, const std::string& value = kValue) {
  const TKeyLookup whole = FindRegistryValue(fileText, key, value);
  // Gives reads of at most 1, 4 and 7 bytes. With 1 every byte boundary is also a boundary between
  // two reads.
  for (std::size_t most = 1; most <= 7; most += 3) {
    std::string_view rest = fileText;
    // The reader returns how many bytes it copied, never more than size, and 0 once rest is used
    // up, which is how the end of the file shows. rest lives outside the lambda, so each call goes
    // on where the last one stopped.
    const TKeyLookup inPieces = FindRegistryValues([&](char* data, std::size_t size) {
      const std::size_t got = std::min({size, most, rest.size()});
      std::copy_n(rest.data(), got, data);
      rest.remove_prefix(got);
      return got;
    }, {key}, value).front();
    EXPECT_EQ(inPieces.KeyExists, whole.KeyExists) << most;
    EXPECT_EQ(inPieces.Value.has_value(), whole.Value.has_value()) << most;
    // EXPECT does not stop the test, so a value found in only one of the two lookups still gets
    // here and must not be dereferenced.
    if (inPieces.Value && whole.Value) {
      EXPECT_EQ(inPieces.Value->IsString, whole.Value->IsString) << most;
      EXPECT_EQ(inPieces.Value->Text, whole.Value->Text) << most;
      EXPECT_EQ(inPieces.Value->TooLong, whole.Value->TooLong) << most;
    }
  }
  return whole;
}

// The text of a value found, or nothing.
std::optional<std::string> TextOf(const TKeyLookup& found) {
  // Gives nothing for a missing key as well as for a missing value; a test that must tell them
  // apart checks KeyExists too.
  if (!found.Value) return std::nullopt;
  return found.Value->Text;
}

// A file with the game's key and one line of InstallPath data, as it stands after the "=".
std::string WithData(const std::string& data) {
  // data goes in raw, so a case brings its own quotes and type prefix, and may hold line ends that
  // add further lines under the same key.
  return "WINE REGISTRY Version 2\n\n[Software\\\\Brannock\\\\Kelvar] 1765870000\n\"InstallPath\"=" + data + "\n";
}

// One piece of data and the text expected from it. Name becomes part of the test's name, so it may
// hold only letters, digits and underscores and must differ within its suite.
struct TDataCase {
  std::string Name;
  std::string Data;
  std::optional<std::string> Text;  // nothing for a value that is not a string
};

// GoogleTest finds this through the namespace of the type, so it has to stay beside TDataCase.
// Failures then show the name of the case instead of the raw bytes of the struct.
void PrintTo(const TDataCase& c, std::ostream* out) { *out << c.Name; }

class ValueData : public ::testing::TestWithParam<TDataCase> {};

TEST_P(ValueData, GivesStringsAsAnsiTextAndOtherTypesAsNoString) {
  const TDataCase& c = GetParam();
  const TKeyLookup found = Find(WithData(c.Data));
  // Both are ASSERTs because the lines after them dereference the value.
  ASSERT_TRUE(found.KeyExists);
  ASSERT_TRUE(found.Value.has_value());
  EXPECT_EQ(found.Value->IsString, c.Text.has_value());
  if (c.Text) {
    EXPECT_EQ(found.Value->Text, *c.Text);
  }
}

// The hex forms hold UTF-16 with the low byte first: 43,00 is "C", 3a,00 is ":", and 00,00 ends
// the string. In 4b,00,6c the last byte has no partner, so only "K" is left. A type that is not a
// string must still be found, with IsString false.
INSTANTIATE_TEST_SUITE_P(
    Types, ValueData,
    ::testing::Values(
        TDataCase{"plain", R"("C:\\Games\\Kelvar\\Kelvar2.exe")", "C:\\Games\\Kelvar\\Kelvar2.exe"},
        TDataCase{"str", R"(str:"C:\\K")", "C:\\K"},
        TDataCase{"expandable_unexpanded", R"(str(2):"%ProgramFiles%\\Kelvar\\Kelvar2.exe")",
                  "%ProgramFiles%\\Kelvar\\Kelvar2.exe"},
        TDataCase{"expandable_utf16_hex", "hex(2):43,00,3a,00,5c,00,4b,00,00,00", "C:\\K"},
        TDataCase{"expandable_hex_over_lines", "hex(2):43,00,3a,00,\\\n  5c,00,\\\n  4b,00,00,00", "C:\\K"},
        TDataCase{"string_utf16_hex_without_terminator", "hex(1):4b,00,6c,00", "Kl"},
        TDataCase{"hex_odd_byte_dropped", "hex(1):4b,00,6c", "K"},
        TDataCase{"empty_string", R"("")", ""},
        TDataCase{"multi_string", R"(str(7):"a")", std::nullopt},
        TDataCase{"dword", "dword:00000001", std::nullopt},
        TDataCase{"binary", "hex:01,02,03", std::nullopt},
        TDataCase{"binary_empty", "hex:", std::nullopt},
        TDataCase{"none", "hex(0):", std::nullopt},
        TDataCase{"qword", "hex(b):01,00,00,00,00,00,00,00", std::nullopt}),
    [](const auto& info) { return info.param.Name; });

// Raw strings show the escapes as they stand in the file. In \101\0619 octal takes three digits at
// most, giving "A", "1" and a plain "9". \x20ac becomes byte 80, the euro sign in Windows-1252,
// while a character with no place there becomes "?". The expected "\xe9" "e" is split because C++
// would otherwise read e9e as one escape.
INSTANTIATE_TEST_SUITE_P(
    Escapes, ValueData,
    ::testing::Values(
        TDataCase{"quote_and_backslash", R"("a\"b\\c")", "a\"b\\c"},
        TDataCase{"controls", R"("\t\n\r\a\e")", "\t\n\r\a\x1b"},
        TDataCase{"octal", R"("\101\0619")", "A19"},
        TDataCase{"latin_hex", R"("Kelv\xe4r")", "Kelv\xe4r"},
        TDataCase{"hex_stops_after_four_digits", R"("\x00e9e")", "\xe9" "e"},
        TDataCase{"euro_to_code_page", R"("\x20ac")", "\x80"},
        TDataCase{"outside_code_page", R"("\x4e2d!")", "?!"},
        TDataCase{"surrogate_pair_is_one_char", R"("\xd83d\xde00")", "?"},
        TDataCase{"utf8_literal", "\"Kelv\xc3\xa4r\"", "Kelv\xe4r"},
        TDataCase{"invalid_utf8_byte", "\"Kelv\xe4r\"", "Kelv\xe4r"},
        TDataCase{"nul_ends_text", R"("ab\0cd")", "ab"},
        TDataCase{"utf16_latin_hex", "hex(2):e4,00,ac,20,00,00", "\xe4\x80"},
        TDataCase{"other_char_escaped", R"("\[\q")", "[q"}),
    [](const auto& info) { return info.param.Name; });

// Data that cannot be read costs only the value: the key counts as found all the same.
class MalformedData : public ::testing::TestWithParam<std::string> {};

TEST_P(MalformedData, GivesNoValue) {
  const TKeyLookup found = Find(WithData(GetParam()));
  EXPECT_TRUE(found.KeyExists);
  EXPECT_FALSE(found.Value.has_value());
}

// No name function is given, so GoogleTest numbers these cases from 0 in the order listed.
INSTANTIATE_TEST_SUITE_P(Lines, MalformedData,
                         ::testing::Values("\"unterminated", "\"ends in backslash\\", "str(2):unquoted",
                                           "str(3):\"x\"", "hex:zz", "hex:123", "hex:01,02\\", "hex(2:41,00",
                                           "hex():41", "dword:", "dword", "text", ""));

// A whole file and what to look up in it. KeyExists true with no Text stands for a key that is
// there without the value.
struct TLookupCase {
  std::string Name;
  std::string FileText;
  bool KeyExists;
  std::optional<std::string> Text;
  // Defaults, so that a case names a key or a value only where it looks for another one.
  std::string Key = kKey;
  std::string Value = kValue;
};

void PrintTo(const TLookupCase& c, std::ostream* out) { *out << c.Name; }

class Lookup : public ::testing::TestWithParam<TLookupCase> {};

TEST_P(Lookup, FindsTheKeyAndItsValue) {
  const TLookupCase& c = GetParam();
  const TKeyLookup found = Find(c.FileText, c.Key, c.Value);
  EXPECT_EQ(found.KeyExists, c.KeyExists);
  EXPECT_EQ(TextOf(found), c.Text);
}

// Several files hold near misses that must not match: a parent key, a subkey, and InstallPath2
// after InstallPath. Where a key comes twice, "second" replaces "first", but the malformed hex:zz
// after it replaces nothing. After the unclosed [Software\\Other line, InstallPath belongs to
// neither key.
INSTANTIATE_TEST_SUITE_P(
    Files, Lookup,
    ::testing::Values(
        TLookupCase{"names_in_any_case",
                    "[SOFTWARE\\\\brannock\\\\KELVAR] 1\n\"installpath\"=\"x\"\n\"InstallPath2\"=\"y\"\n", true, "x"},
        TLookupCase{"code_page_letters_in_any_case", "[Spi\\xe9le]\n\"N\\xe4me\"=\"x\"\n", true, "x", "SPI\xc9LE",
                    "N\xc4ME"},
        TLookupCase{"missing_key",
                    "[Software\\\\Brannock] 1\n\"InstallPath\"=\"x\"\n"
                    "[Software\\\\Brannock\\\\Kelvar\\\\Sub] 1\n\"InstallPath\"=\"x\"\n",
                    false, std::nullopt},
        TLookupCase{"missing_value", "[Software\\\\Brannock\\\\Kelvar] 1\n\"Version\"=\"1.06\"\n@=\"x\"\n", true,
                    std::nullopt},
        TLookupCase{"values_of_other_keys_not_taken",
                    "[Software\\\\Brannock\\\\Kelvar] 1\n\"Version\"=\"1\"\n"
                    "[Software\\\\Brannock\\\\Kelvar\\\\Sub] 1\n\"InstallPath\"=\"sub\"\n"
                    "[Software\\\\Other] 1\n\"InstallPath\"=\"other\"\n",
                    true, std::nullopt},
        TLookupCase{"last_data_of_a_key_given_twice",
                    "[Software\\\\Brannock\\\\Kelvar] 1\n\"InstallPath\"=\"first\"\n"
                    "[Software\\\\Other] 1\n\"InstallPath\"=\"other\"\n"
                    "[Software\\\\Brannock\\\\Kelvar] 2\n\"InstallPath\"=\"second\"\n\"InstallPath\"=hex:zz\n",
                    true, "second"},
        TLookupCase{"default_value_under_the_empty_name", "[Software\\\\Brannock\\\\Kelvar] 1\n@=\"default\"\n", true,
                    "default", kKey, ""},
        TLookupCase{"escaped_bracket_in_key_name", "[A\\\\B\\]C] 1\n\"V\"=\"x\"\n", true, "x", "A\\B]C", "V"},
        TLookupCase{"crlf_and_indented_lines",
                    "  [Software\\\\Brannock\\\\Kelvar] 1\r\n\t\"InstallPath\" = \"x\"\r\n", true, "x"},
        TLookupCase{"goes_on_after_malformed_lines",
                    "[Software\\\\Brannock\\\\Kelvar] 1\n\"Broken\"=hex:01,\\\n"
                    "\"Unterminated\n#time=1\n;; comment\ngarbage\n\"InstallPath\"=\"x\"\n",
                    true, "x"},
        TLookupCase{"unterminated_key_line_leaves_the_key_before",
                    "[Software\\\\Brannock\\\\Kelvar] 1\n[Software\\\\Other\n\"InstallPath\"=\"x\"\n", true,
                    std::nullopt},
        TLookupCase{"hex_continuation_at_the_end_of_the_file",
                    "[Software\\\\Brannock\\\\Kelvar] 1\n\"InstallPath\"=hex(2):41,00,\\", true, std::nullopt},
        TLookupCase{"empty_file", "", false, std::nullopt}),
    [](const auto& info) { return info.param.Name; });

// A string is taken up to 32,767 characters before its first NUL, whatever follows the NUL; a longer one
// is marked too long and kept no further, in each form, and the last data given still counts.
TEST(RegistryText, AStringLongerThanAnyWindowsPathIsMarkedTooLong) {
  const std::string longest(kMaxRegistryText, 'k');
  std::string longestInHex = "hex(2):";
  // Each 6b,00 is one "k". The trailing comma lets a case append either the 00,00 that ends the
  // string or one more character.
  for (std::size_t i = 0; i < kMaxRegistryText; ++i) longestInHex += "6b,00,";
  std::string nuls;  // each an escape of no digits
  for (int i = 0; i < 2'000'000; ++i) nuls += "\\x";
  const struct {
    const char* Name;
    std::string Data;
    bool TooLong;
  } cases[] = {
      {"longest", "\"" + longest + "\"", false},
      {"longest, then a NUL and more", "\"" + longest + "\\0" + longest + "\"", false},
      {"millions of NULs after the text", "\"C:" + nuls + "\"", false},
      {"one more", "\"" + longest + "k\"", true},
      {"one more, escaped", "str(2):\"" + longest + "\\x6b\"", true},
      {"longest in hex", longestInHex + "00,00", false},
      {"one more in hex", longestInHex + "6b,00", true},
  };
  for (const auto& c : cases) {
    const TKeyLookup found = Find(WithData(c.Data));
    ASSERT_TRUE(found.Value.has_value()) << c.Name;
    EXPECT_TRUE(found.Value->IsString) << c.Name;
    EXPECT_EQ(found.Value->TooLong, c.TooLong) << c.Name;
    // A text marked too long comes back empty. The case starting with "C: has two characters
    // before its first NUL, and each of the others has exactly the longest length.
    EXPECT_EQ(found.Value->Text.size(), c.TooLong ? 0 : c.Data.starts_with("\"C:") ? 2 : kMaxRegistryText) << c.Name;
  }
  // Too long and unterminated is no value at all; too long and given again, the last data counts.
  EXPECT_FALSE(Find(WithData("\"" + longest + "k")).Value.has_value());
  // The data closes the long string and then starts a second InstallPath line, whose closing line
  // end comes from WithData.
  EXPECT_EQ(TextOf(Find(WithData("\"" + longest + "k\"\n\"InstallPath\"=\"x\""))), "x");
}

// Names of any length are compared as far as they can match, keys and values alike, with lines of any
// length between them.
TEST(RegistryText, LongNamesAndLinesAreNoMatchAndCostNothing) {
  const std::string longName(200'000, 'K');
  // The long name stands as a key, as a value and in a last key line that never closes. The NUL
  // bytes come from a counted string, since a literal would end at the first one. A "no" in the
  // result would mean that a long name was taken for the one sought.
  const TKeyLookup found = Find("[" + longName + "] 1\n\"InstallPath\"=\"no\"\n[Software\\\\Brannock\\\\Kelvar] " +
                                std::string(100'000, '1') + "\n\"" + longName + "\"=\"no\"\n" +
                                std::string(100'000, '\0') + "\n\"InstallPath\"=\"yes\"\n[" + longName + "\n");
  EXPECT_TRUE(found.KeyExists);
  EXPECT_EQ(TextOf(found), "yes");
}

}  // namespace
}  // namespace klvr::test
