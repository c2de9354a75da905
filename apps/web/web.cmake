# The browser build: build/web/ holds the page, the game's .js and .wasm, the packed content
# (venue.data), the pictures, the manifest and the service worker that keeps them for offline
# play (scripts/web_pack.py writes it after each link).
set(VENUE_WEB_OUT ${CMAKE_SOURCE_DIR}/build/web CACHE PATH "Where the web build puts the page")
set(VENUE_WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
# The font cut down to the glyphs the renderer can draw: a few kilobytes instead of most of
# the download. Debian's python3 has the font tools (python3-fonttools).
set(VENUE_WEB_FONT_CUT ${CMAKE_BINARY_DIR}/font/DejaVuSans-Bold.ttf)
add_custom_command(
  OUTPUT ${VENUE_WEB_FONT_CUT}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/font
  COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/scripts/web_font.py ${VENUE_WEB_FONT} ${VENUE_WEB_FONT_CUT}
  DEPENDS ${CMAKE_SOURCE_DIR}/scripts/web_font.py ${VENUE_WEB_FONT}
  COMMENT "Cutting the font down to the glyphs the game draws")
add_custom_target(venue_web_font DEPENDS ${VENUE_WEB_FONT_CUT})

file(GLOB WEB_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/apps/web/*.cpp)
add_executable(venue_web ${WEB_SOURCES})
add_dependencies(venue_web venue_web_font)
target_link_libraries(venue_web PRIVATE venue_app)
set_target_properties(venue_web PROPERTIES OUTPUT_NAME venue RUNTIME_OUTPUT_DIRECTORY ${VENUE_WEB_OUT})
# The link optimises the whole module at -O2 (after the -O3 of each source): -O3 here took the
# link twice as long for a module of the same size, no faster.
target_link_options(venue_web PRIVATE
  -O2
  -sALLOW_MEMORY_GROWTH=1
  -sMIN_WEBGL_VERSION=2
  -sMAX_WEBGL_VERSION=2
  -sENVIRONMENT=web
  -sDISABLE_EXCEPTION_CATCHING=0
  -sEXPORTED_FUNCTIONS=_main,_venue_state_json,_venue_running,_venue_saves_stored,_venue_ended,_venue_page_leaving,_venue_fast_forward
  -sEXPORTED_RUNTIME_METHODS=ccall
  -lidbfs.js
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
  # The renderer's font, where it looks for it on the desktop.
  "SHELL:--preload-file ${VENUE_WEB_FONT_CUT}@${VENUE_WEB_FONT}")
# Packing follows the content: any change under content/ links the page anew.
file(GLOB_RECURSE WEB_CONTENT CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
set_property(TARGET venue_web APPEND PROPERTY LINK_DEPENDS ${WEB_CONTENT} ${VENUE_WEB_FONT_CUT})

# The page around the game, written after every link so the worker's version follows the game.
file(GLOB WEB_PAGE CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/apps/web/index.html ${CMAKE_SOURCE_DIR}/apps/web/page.js
  ${CMAKE_SOURCE_DIR}/apps/web/sw.js ${CMAKE_SOURCE_DIR}/apps/web/manifest.webmanifest
  ${CMAKE_SOURCE_DIR}/apps/web/pictures/*)
add_custom_command(
  OUTPUT ${VENUE_WEB_OUT}/sw.js
  COMMAND python3 ${CMAKE_SOURCE_DIR}/scripts/web_pack.py ${CMAKE_SOURCE_DIR}/apps/web ${VENUE_WEB_OUT}
  DEPENDS venue_web ${WEB_PAGE} ${CMAKE_SOURCE_DIR}/scripts/web_pack.py
  COMMENT "Writing the page and its service worker")
add_custom_target(venue_web_page ALL DEPENDS ${VENUE_WEB_OUT}/sw.js)
