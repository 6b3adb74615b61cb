# Finishes build-web/ after the link: copies the page's manifest and icons beside quobble.js and
# quobble.wasm, names the build by a hash of everything the page is made of, and writes that
# version into index.html (the addresses of its script and WebAssembly) and into the service
# worker (its cache's name and the files it keeps).
#   cmake -DPAGE_SOURCE=platform/web -DASSET_ICONS=assets/icons -DPAGE_OUT=build-web -P stamp_page.cmake

foreach(var PAGE_SOURCE ASSET_ICONS PAGE_OUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "stamp_page.cmake: ${var} is not set")
  endif()
endforeach()

file(MAKE_DIRECTORY ${PAGE_OUT}/icons)
file(COPY ${PAGE_SOURCE}/manifest.webmanifest DESTINATION ${PAGE_OUT})
file(GLOB page_icons ${PAGE_SOURCE}/icons/*.png)
# The favicons: the game's small icons, drawn for their size.
file(COPY ${page_icons} ${ASSET_ICONS}/quobble_16.png ${ASSET_ICONS}/quobble_32.png DESTINATION ${PAGE_OUT}/icons)

# The files the service worker keeps, as the page asks for them; quobble.js and quobble.wasm with
# the version added there.
set(kept index.html manifest.webmanifest)
file(GLOB out_icons RELATIVE ${PAGE_OUT} ${PAGE_OUT}/icons/*.png)
list(SORT out_icons)
list(APPEND kept ${out_icons})

# The version: one hash over every input, in a fixed order.
set(parts "")
foreach(input ${PAGE_OUT}/quobble.js ${PAGE_OUT}/quobble.wasm ${PAGE_SOURCE}/index.html
              ${PAGE_SOURCE}/service_worker.js ${PAGE_SOURCE}/manifest.webmanifest)
  file(SHA256 ${input} one)
  string(APPEND parts "${one}")
endforeach()
foreach(icon ${out_icons})
  file(SHA256 ${PAGE_OUT}/${icon} one)
  string(APPEND parts "${icon}${one}")
endforeach()
string(SHA256 whole "${parts}")
string(SUBSTRING ${whole} 0 16 QUOBBLE_PAGE_VERSION)

list(APPEND kept "quobble.js?v=${QUOBBLE_PAGE_VERSION}" "quobble.wasm?v=${QUOBBLE_PAGE_VERSION}")
set(QUOBBLE_PAGE_FILES "")
foreach(file ${kept})
  if(QUOBBLE_PAGE_FILES)
    string(APPEND QUOBBLE_PAGE_FILES ", ")
  endif()
  string(APPEND QUOBBLE_PAGE_FILES "'${file}'")
endforeach()

configure_file(${PAGE_SOURCE}/index.html ${PAGE_OUT}/index.html @ONLY)
configure_file(${PAGE_SOURCE}/service_worker.js ${PAGE_OUT}/service_worker.js @ONLY)
message(STATUS "The page's version: ${QUOBBLE_PAGE_VERSION}")
