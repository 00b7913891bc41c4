// The system libraries loaded when first used: found in the system's folder only, and their absence
// told as the user's message.
#include "ui/win32/system_library.h"

#include <gtest/gtest.h>

#include <commdlg.h>

#include <stdexcept>
#include <string>

namespace klvr::win32 {
namespace {

TEST(SystemLibrary, GivesTheFunctionOfALibraryInTheSystemsFolder) {
  void* open = SystemLibraryFunction(L"comdlg32.dll", "GetOpenFileNameW");
  ASSERT_NE(open, nullptr);
  // GetModuleHandleW loads nothing itself, so a handle here shows that the library is still in the
  // process after the call returned, as the pointer needs.
  HMODULE loaded = ::GetModuleHandleW(L"comdlg32.dll");
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(open, reinterpret_cast<void*>(::GetProcAddress(loaded, "GetOpenFileNameW")));
}

TEST(SystemLibrary, GivesNothingForAMissingLibraryOrFunction) {
  struct TCase {
    const wchar_t* Library;
    const char* Function;
  };
  // A library without the function, a name found nowhere, and a name that climbs out of its folder
  // with "..": each must give null, not throw.
  for (const TCase& c : {TCase{L"comdlg32.dll", "NoSuchFunction"}, TCase{L"no-such-library.dll", "Anything"},
                         TCase{L"..\\no-such-library.dll", "Anything"}}) {
    EXPECT_EQ(SystemLibraryFunction(c.Library, c.Function), nullptr) << c.Function;
  }
}

// Not from the working folder, where a file of the library's name may lie.
TEST(SystemLibrary, TakesNoLibraryOfThatNameFromTheWorkingFolder) {
  wchar_t system[MAX_PATH];
  wchar_t working[MAX_PATH];
  ASSERT_NE(::GetSystemDirectoryW(system, MAX_PATH), 0u);
  ASSERT_NE(::GetCurrentDirectoryW(MAX_PATH, working), 0u);
  const std::wstring name = L"klvr-not-a-system-library.dll";
  const std::wstring copy = std::wstring(working) + L"\\" + name;
  // The copy is a real library that exports the function asked for below, so a null there cannot
  // come from a bad file. FALSE overwrites a copy left by an earlier run.
  ASSERT_TRUE(::CopyFileW((std::wstring(system) + L"\\comdlg32.dll").c_str(), copy.c_str(), FALSE));
  // Without this load the null below would prove little. It is an EXPECT, so the clean-up still
  // runs on failure; the copy is freed before it is deleted, since Windows keeps a loaded
  // library's file.
  EXPECT_NE(::LoadLibraryW(name.c_str()), nullptr) << "by its name alone, the copy would be loaded";
  EXPECT_EQ(SystemLibraryFunction(name.c_str(), "GetOpenFileNameW"), nullptr);
  ::FreeLibrary(::GetModuleHandleW(name.c_str()));
  ::DeleteFileW(copy.c_str());
}

TEST(SystemLibrary, AFunctionThatCannotBeHadIsTheUsersMessage) {
  try {
    // decltype takes only the function's type and calls nothing.
    SystemFunction<decltype(&::GetOpenFileNameW)>(L"comdlg32.dll", "NoSuchFunction", "Unable to show the file dialog");
    FAIL() << "no failure";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Unable to show the file dialog");
  }
}

}  // namespace
}  // namespace klvr::win32
