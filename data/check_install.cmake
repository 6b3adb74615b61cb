# cmake -DBUILD_DIR=... -DPREFIX=... -DICON_SIZES="16;32;..." -P check_install.cmake
cmake_minimum_required(VERSION 3.20)
# Installs the build into a scratch PREFIX and checks the tree: exactly these files, in these
# places, the game an executable, each icon a PNG of its directory's size, and the desktop entry
# and the metainfo naming what was installed.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()

set(expected bin/quobble share/applications/quobble.desktop share/man/man6/quobble.6
             share/metainfo/quobble.metainfo.xml)
foreach(size ${ICON_SIZES})
  list(APPEND expected share/icons/hicolor/${size}x${size}/apps/quobble.png)
endforeach()
file(GLOB_RECURSE found LIST_DIRECTORIES false RELATIVE ${PREFIX} ${PREFIX}/*)
list(SORT expected)
list(SORT found)
if(NOT found STREQUAL expected)
  message(FATAL_ERROR "installed files:\n  ${found}\nexpected:\n  ${expected}")
endif()

file(READ ${PREFIX}/bin/quobble magic LIMIT 4 HEX)
execute_process(COMMAND test -x ${PREFIX}/bin/quobble RESULT_VARIABLE not_executable)
if(NOT magic STREQUAL "7f454c46" OR NOT not_executable EQUAL 0)
  message(FATAL_ERROR "bin/quobble is not an executable program")
endif()

foreach(size ${ICON_SIZES})
  set(icon ${PREFIX}/share/icons/hicolor/${size}x${size}/apps/quobble.png)
  file(READ ${icon} head LIMIT 24 HEX)
  string(SUBSTRING "${head}" 0 16 signature)
  string(SUBSTRING "${head}" 32 16 dimensions)  # IHDR's width and height, big-endian
  math(EXPR want "(${size} << 32) | ${size}" OUTPUT_FORMAT HEXADECIMAL)
  string(SUBSTRING "${want}" 2 -1 want)
  string(LENGTH "${want}" length)
  math(EXPR pad "16 - ${length}")
  string(REPEAT "0" ${pad} zeros)
  if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT dimensions STREQUAL "${zeros}${want}")
    message(FATAL_ERROR "${icon} is not a ${size} by ${size} PNG (${head})")
  endif()
endforeach()

file(STRINGS ${PREFIX}/share/applications/quobble.desktop entry)
foreach(line "Exec=quobble" "Icon=quobble" "Categories=Game;ArcadeGame;")
  if(NOT line IN_LIST entry)
    message(FATAL_ERROR "the desktop entry lacks ${line}")
  endif()
endforeach()
file(READ ${PREFIX}/share/metainfo/quobble.metainfo.xml metainfo)
foreach(part "<id>quobble</id>" "<launchable type=\"desktop-id\">quobble.desktop</launchable>"
        "<binary>quobble</binary>" "<content_rating type=\"oars-1.1\">" "<release version=")
  string(FIND "${metainfo}" "${part}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the metainfo lacks ${part}")
  endif()
endforeach()
message(STATUS "install tree in ${PREFIX}: ${found}")
