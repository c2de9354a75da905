# The browser build: build/web/ holds the page, the game's .js and .wasm, and the packed
# content (venue.data), which the page loads with a progress bar.
set(VENUE_WEB_OUT ${CMAKE_SOURCE_DIR}/build/web CACHE PATH "Where the web build puts the page")
set(VENUE_WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
file(GLOB WEB_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/apps/web/*.cpp)
add_executable(venue_web ${WEB_SOURCES})
target_link_libraries(venue_web PRIVATE venue_app)
set_target_properties(venue_web PROPERTIES OUTPUT_NAME venue RUNTIME_OUTPUT_DIRECTORY ${VENUE_WEB_OUT})
target_link_options(venue_web PRIVATE
  -sALLOW_MEMORY_GROWTH=1
  -sMIN_WEBGL_VERSION=2
  -sMAX_WEBGL_VERSION=2
  -sENVIRONMENT=web
  -sDISABLE_EXCEPTION_CATCHING=0
  -sEXPORTED_FUNCTIONS=_main,_venue_state_json,_venue_running,_venue_saves_stored,_venue_ended,_venue_page_leaving
  -sEXPORTED_RUNTIME_METHODS=ccall
  -lidbfs.js
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
  # The renderer's font, where it looks for it on the desktop.
  "SHELL:--preload-file ${VENUE_WEB_FONT}@${VENUE_WEB_FONT}")
# Packing follows the content: any change under content/ links the page anew.
file(GLOB_RECURSE WEB_CONTENT CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
set_property(TARGET venue_web APPEND PROPERTY LINK_DEPENDS ${WEB_CONTENT})
foreach(page index.html page.js)
  configure_file(${CMAKE_SOURCE_DIR}/apps/web/${page} ${VENUE_WEB_OUT}/${page} COPYONLY)
endforeach()
