# Read by cpack once per generator (CPACK_PROJECT_CONFIG_FILE): each package's file name, and the
# zip's one folder, quobble-VERSION/.
if(CPACK_GENERATOR STREQUAL "ZIP")
  set(CPACK_PACKAGE_FILE_NAME "quobble-${CPACK_PACKAGE_VERSION}-win64")
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
  set(CPACK_PACKAGING_INSTALL_PREFIX "/quobble-${CPACK_PACKAGE_VERSION}")
elseif(CPACK_GENERATOR STREQUAL "NSIS")
  set(CPACK_PACKAGE_FILE_NAME "quobble-${CPACK_PACKAGE_VERSION}-setup")
endif()
