# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 toolchain.
# Programs built for the build's own use (the unit tests) run under wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(BS_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${BS_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${BS_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${BS_MINGW_PREFIX}-windres)

# Headers and libraries come from the MinGW tree and from what we built for
# Windows ourselves (the prefixes in CMAKE_PREFIX_PATH), never from the Linux
# system.
set(CMAKE_FIND_ROOT_PATH /usr/${BS_MINGW_PREFIX} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(BS_WINE NAMES wine)
if(BS_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${BS_WINE})
endif()
