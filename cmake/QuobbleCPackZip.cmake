# Run by cpack after each package (CPACK_POST_BUILD_SCRIPTS). The zip is written again from the
# staged folder with zip -X, its entries in name order: CPack's own zip writer stores each file's
# access and change times beside its date, which differ at every run, so the same sources would
# not make the same zip.
if(NOT CPACK_GENERATOR STREQUAL "ZIP")
  return()
endif()
find_program(zip_program zip)
if(NOT zip_program)
  message(FATAL_ERROR "zip is missing (scripts/deps windows installs it)")
endif()
foreach(package ${CPACK_PACKAGE_FILES})
  file(REMOVE ${package})
  execute_process(
    COMMAND sh -c "find . -mindepth 1 | LC_ALL=C sort | TZ=UTC ${zip_program} -qX -@ \"$1\"" sh ${package}
    WORKING_DIRECTORY ${CPACK_TEMPORARY_DIRECTORY}
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "zip could not write ${package}")
  endif()
endforeach()
