# Cross-building for 64-bit Windows with Debian's mingw-w64 (the win32 thread variant: the game
# starts no threads). scripts/windows passes this file to every library it builds, and the windows
# preset (CMakePresets.json) to the game.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(QUOBBLE_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QUOBBLE_MINGW}-gcc-win32)
set(CMAKE_CXX_COMPILER ${QUOBBLE_MINGW}-g++-win32)
set(CMAKE_RC_COMPILER ${QUOBBLE_MINGW}-windres)
set(CMAKE_AR ${QUOBBLE_MINGW}-gcc-ar-win32 CACHE FILEPATH "")
set(CMAKE_RANLIB ${QUOBBLE_MINGW}-gcc-ranlib-win32 CACHE FILEPATH "")

# Libraries and headers come from the mingw-w64 sysroot and the prefix scripts/windows builds into
# (CMAKE_PREFIX_PATH); programs (the host compiler, Wine) from this machine.
set(CMAKE_FIND_ROOT_PATH /usr/${QUOBBLE_MINGW} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Only the static archives: the game is one .exe that needs nothing but Windows' own DLLs.
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)

# ctest runs the cross-built test programs under Wine where it is installed.
find_program(QUOBBLE_WINE NAMES wine)
if(QUOBBLE_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${QUOBBLE_WINE})
endif()

