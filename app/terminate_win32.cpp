// What ends the window program when an exception escapes everything. The standard library's default
// prints the exception's type, demangled, to the standard error; a window program has none, so that
// printing reached nobody and its demangler was some 45 KB of the executable. Defined here, the
// library's own is never linked in; the program still ends as it would.
#include <cstdlib>
#include <exception>

namespace __gnu_cxx {

void __verbose_terminate_handler() { std::abort(); }

}  // namespace __gnu_cxx
