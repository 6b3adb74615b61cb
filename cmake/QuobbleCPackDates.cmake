# Run by cpack after staging (CPACK_PRE_BUILD_SCRIPTS): every staged file and folder gets the date
# of the last commit, so the same sources make the same zip.
if(CPACK_QUOBBLE_SOURCE_DATE_EPOCH)
  execute_process(COMMAND find ${CPACK_TEMPORARY_INSTALL_DIRECTORY} -exec touch -h -d @${CPACK_QUOBBLE_SOURCE_DATE_EPOCH} {} +
                  RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "could not date the staged files in ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
  endif()
endif()
