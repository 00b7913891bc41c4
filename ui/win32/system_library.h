// The functions of the system libraries that few sessions use, loaded when first called rather than
// with the program: under Wine, each library loaded at start costs every start its milliseconds.
#pragma once

#include <windows.h>

#include <stdexcept>

namespace klvr::win32 {

// The function of that name in the library of the system's folder, which stays loaded from then on;
// null where either cannot be had.
void* SystemLibraryFunction(const wchar_t* library, const char* name);

// The same, as the function's type; fails with failure (the user's message) where it cannot be had.
template <class F>
F SystemFunction(const wchar_t* library, const char* name, const char* failure) {
  void* function = SystemLibraryFunction(library, name);
  if (function == nullptr) throw std::runtime_error(failure);
  return reinterpret_cast<F>(function);
}

}  // namespace klvr::win32
