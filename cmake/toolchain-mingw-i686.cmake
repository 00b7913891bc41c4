# 32-bit Windows executables, the system's own architecture.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(KLVR_MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-toolchain.cmake)
