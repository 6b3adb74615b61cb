# The built-in data: every file under assets/ whose name ends in one of these extensions is
# embedded into the binary. The game, the web page and the fuzz targets all get it from here.
set(QUOBBLE_ASSET_EXTENSIONS bin bmp gif jpg wav cur png otf)

# The embedder runs on the build machine. A native build makes it as a target; a cross build (the
# web page, Windows) compiles it with this machine's C++ compiler.
function(quobble_embedder out_command)
  set(source ${PROJECT_SOURCE_DIR}/tools/embed/embed.cpp)
  if(NOT CMAKE_CROSSCOMPILING)
    if(NOT TARGET quobble-embed)
      add_executable(quobble-embed ${source})
    endif()
    set(${out_command} quobble-embed PARENT_SCOPE)
    return()
  endif()
  set(embed ${PROJECT_BINARY_DIR}/host/quobble-embed)
  get_property(made GLOBAL PROPERTY QUOBBLE_HOST_EMBED_RULE)
  if(NOT made)
    find_program(QUOBBLE_HOST_CXX NAMES c++ g++ clang++ REQUIRED)
    add_custom_command(
      OUTPUT ${embed}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/host
      COMMAND ${QUOBBLE_HOST_CXX} -std=c++20 -O2 -o ${embed} ${source}
      DEPENDS ${source}
      COMMENT "Building the asset embedder for this machine")
    set_property(GLOBAL PROPERTY QUOBBLE_HOST_EMBED_RULE ON)
  endif()
  set(${out_command} ${embed} PARENT_SCOPE)
endfunction()

# quobble_embed_assets(TARGET name): a static library named `name` holding every asset and the
# lookup over them (platform/assets/assets.cpp).
function(quobble_embed_assets)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "TARGET" "")
  if(NOT arg_TARGET)
    message(FATAL_ERROR "quobble_embed_assets: TARGET is required")
  endif()
  set(root ${PROJECT_SOURCE_DIR}/assets)
  set(patterns ${QUOBBLE_ASSET_EXTENSIONS})
  list(TRANSFORM patterns PREPEND ${root}/*.)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${patterns})
  list(SORT files)
  quobble_embedder(embed)
  set(generated ${CMAKE_CURRENT_BINARY_DIR}/generated/${arg_TARGET}_data.cpp)
  file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/generated)
  add_custom_command(
    OUTPUT ${generated}
    COMMAND ${embed} ${root} ${generated} ${files}
    DEPENDS ${embed} ${files}
    COMMENT "Embedding assets")
  add_library(${arg_TARGET} STATIC ${PROJECT_SOURCE_DIR}/platform/assets/assets.cpp ${generated})
endfunction()
