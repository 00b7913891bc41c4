# Compiler options shared by every target of the project.
add_library(klvr_options INTERFACE)
if(MSVC)
  target_compile_options(klvr_options INTERFACE /W4 $<$<BOOL:${KLVR_WARNINGS_AS_ERRORS}>:/WX>)
else()
  target_compile_options(klvr_options INTERFACE -Wall -Wextra
    $<$<BOOL:${KLVR_WARNINGS_AS_ERRORS}>:-Werror>
    # GCC 12 warns of overlapping copies inside std::string's own operator+ where nothing overlaps,
    # depending on what it inlines (its i686 build does so for "text" + string).
    $<$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>>:-Wno-restrict>)
endif()
if(KLVR_SANITIZE)
  target_compile_options(klvr_options INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=all
    -fno-omit-frame-pointer)
  target_link_options(klvr_options INTERFACE -fsanitize=address,undefined)
endif()
if(KLVR_BUILD_FUZZ)
  # Coverage feedback for the fuzzers must reach into the libraries they drive.
  target_compile_options(klvr_options INTERFACE -fsanitize=fuzzer-no-link)
endif()
