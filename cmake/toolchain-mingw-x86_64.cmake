# 64-bit Windows executables, for hosts that can run 64-bit Windows programs only.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(KLVR_MINGW_TRIPLE x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-toolchain.cmake)
