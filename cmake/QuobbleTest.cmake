# quobble_add_test(NAME test_x [SDL] [SOURCES file...] [LIBS target...] [TOOL_LIBS target...]
#                  [LABELS label...])
#
# One GoogleTest program and its ctest entry. SOURCES defaults to NAME.cpp beside the caller; every
# test links the game, the headless front end, the front-end core and GoogleTest with GoogleMock,
# and LIBS and TOOL_LIBS on top. TOOL_LIBS are libraries of tools/: the Windows build leaves some
# tools out (the picture makers need libjpeg, the simulator forks), and a test that needs one stays
# with the Linux build; anywhere else a missing tool library stops the configure. SDL: a test of
# the SDL front end, linked with it, labelled "sdl", and left out with it (QUOBBLE_SDL=OFF). Every test runs with SDL's dummy drivers and its software renderer (the SDL tests
# read back the frames they drew: the software renderer keeps a frame readable after it is shown,
# while under Wine SDL would pick Direct3D, whose frames read back black) and with
# QUOBBLE_SOURCE_DIR naming the source tree. LABELS defaults to "unit".
function(quobble_add_test)
  cmake_parse_arguments(PARSE_ARGV 0 arg "SDL" "NAME" "SOURCES;LIBS;TOOL_LIBS;LABELS")
  if(NOT arg_NAME)
    message(FATAL_ERROR "quobble_add_test: NAME is required")
  endif()
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "quobble_add_test(${arg_NAME}): unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT arg_SOURCES)
    set(arg_SOURCES ${arg_NAME}.cpp)
  endif()
  set_property(GLOBAL APPEND PROPERTY QUOBBLE_TEST_SOURCES ${arg_SOURCES})
  foreach(lib ${arg_TOOL_LIBS})
    if(NOT TARGET ${lib})
      if(WIN32)
        message(STATUS "${arg_NAME} is left out of the Windows build: it needs ${lib}, a tool of the Linux build")
        return()
      endif()
      message(FATAL_ERROR "${arg_NAME} needs ${lib}, which was left out")
    endif()
  endforeach()
  if(NOT arg_LABELS)
    set(arg_LABELS unit)
  endif()
  if(arg_SDL)
    if(NOT TARGET quobble_sdl)
      return()
    endif()
    list(APPEND arg_LIBS quobble_sdl)
    list(APPEND arg_LABELS sdl)
  endif()
  add_executable(${arg_NAME} ${arg_SOURCES})
  target_link_libraries(${arg_NAME} PRIVATE quobble_game quobble_headless quobble_ui ${arg_LIBS} ${arg_TOOL_LIBS}
                        GTest::gtest GTest::gtest_main GTest::gmock)
  add_test(NAME ${arg_NAME} COMMAND ${arg_NAME})
  set_tests_properties(${arg_NAME} PROPERTIES
    LABELS "${arg_LABELS}"
    ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;SDL_RENDER_DRIVER=software;QUOBBLE_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# Stops the configure when a tests/test_*.cpp has no quobble_add_test: a test file that is not
# built would never fail. Tests left out on purpose (quobble_add_test's TOOL_LIBS, the SDL tests
# without the SDL front end) count as added.
function(quobble_check_every_test_added dir)
  file(GLOB files CONFIGURE_DEPENDS RELATIVE ${dir} ${dir}/test_*.cpp)
  get_property(added GLOBAL PROPERTY QUOBBLE_TEST_SOURCES)
  foreach(file ${files})
    get_filename_component(name ${file} NAME_WE)
    if(NOT file IN_LIST added)
      message(FATAL_ERROR "tests/${file} is not built: add quobble_add_test(NAME ${name} ...) to tests/CMakeLists.txt")
    endif()
  endforeach()
endfunction()
