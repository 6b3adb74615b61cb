# The Windows zip and installer, made by CPack (cpack --preset windows) from what `cmake --install`
# stages: the game's .exe (stripped), LICENSE.txt, the font's OFL.txt, README.txt and its Chinese
# twin README.zh-CN.txt, the four texts with CRLF line ends for Windows' own editors (the Chinese one
# in UTF-8 with a byte-order mark, written in its source, so that older Notepad reads it as UTF-8).
#   quobble-VERSION-win64.zip    the files in one folder, quobble-VERSION/
#   quobble-VERSION-setup.exe    the installer, data/windows/NSIS.template.in
# Both go to QUOBBLE_PACKAGE_DIR (the windows preset names build-win/).
set(QUOBBLE_PACKAGE_DIR ${CMAKE_BINARY_DIR}/packages CACHE PATH "Where cpack writes the zip and the installer")

set(texts ${CMAKE_BINARY_DIR}/windows)
set(VERSION ${PROJECT_VERSION})
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${texts}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(${PROJECT_SOURCE_DIR}/tools/font/OFL.txt ${texts}/OFL.txt @ONLY NEWLINE_STYLE CRLF)
foreach(readme README.txt README.zh-CN.txt)
  configure_file(${PROJECT_SOURCE_DIR}/data/windows/${readme} ${texts}/${readme} @ONLY NEWLINE_STYLE CRLF)
endforeach()
install(TARGETS quobble RUNTIME DESTINATION .)
install(FILES ${texts}/LICENSE.txt ${texts}/OFL.txt ${texts}/README.txt ${texts}/README.zh-CN.txt DESTINATION .)

set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_PACKAGE_NAME quobble)
set(CPACK_PACKAGE_VENDOR "The Quobble authors")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_INSTALL_DIRECTORY Quobble)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Quobble)
set(CPACK_PACKAGE_DIRECTORY ${QUOBBLE_PACKAGE_DIR})
set(CPACK_STRIP_FILES ON)
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/assets/icons/quobble.ico)
# The installer's script is our own (CPack looks for NSIS.template.in on this path).
set(CPACK_MODULE_PATH ${PROJECT_SOURCE_DIR}/data/windows)
# Each generator's file name and the zip's folder.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/QuobbleCPackOptions.cmake)
# Reproducible: every date in the packages is the last commit's, and the zip holds nothing else
# that changes from run to run.
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/QuobbleCPackDates.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/QuobbleCPackZip.cmake)
find_package(Git QUIET)
set(QUOBBLE_SOURCE_DATE_EPOCH "")
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                  OUTPUT_VARIABLE QUOBBLE_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
set(CPACK_QUOBBLE_SOURCE_DATE_EPOCH ${QUOBBLE_SOURCE_DATE_EPOCH})
include(CPack)
