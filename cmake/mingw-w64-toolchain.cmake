# Cross-building Windows executables with Debian's MinGW-w64 compilers; included by the toolchain file of
# each architecture after it has set KLVR_MINGW_TRIPLE.
set(CMAKE_SYSTEM_NAME Windows)

# The POSIX thread model gives the standard library its threads and mutexes; the win32 model lacks them.
set(CMAKE_C_COMPILER ${KLVR_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KLVR_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${KLVR_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${KLVR_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The run-time libraries (libgcc, libstdc++, winpthread) go into each executable, so it runs on a bare
# Windows or Wine without the compiler's DLLs beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# The programs ship in a zip: small beats the last per cent of speed, which no user of the editor notices.
set(CMAKE_CXX_FLAGS_RELEASE "-Os -DNDEBUG" CACHE STRING "Flags of the Release build")
