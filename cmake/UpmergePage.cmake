# The page's program (build/web/upmerge.js and .wasm), linked from the same libraries as the
# desktop program. UPMERGE_WEB_TEST adds the test hook (window.upmerge.state()).
option(UPMERGE_WEB_TEST "Build the page with its test hook" OFF)

upmerge_layer(web EXCLUDE "/WebMain\\.cpp$")
target_link_libraries(upmerge_web PUBLIC SQLite::SQLite3)
add_executable(upmerge_page web/WebMain.cpp)
target_link_libraries(upmerge_page PRIVATE upmerge_web)
upmerge_target_flags(upmerge_page)
set_target_properties(upmerge_page PROPERTIES OUTPUT_NAME upmerge SUFFIX .js)
if(UPMERGE_WEB_TEST)
  target_compile_definitions(upmerge_page PRIVATE UPMERGE_WEB_TEST=1)
endif()
set(page_js ${PROJECT_SOURCE_DIR}/web/page.js)
set(page_library ${PROJECT_SOURCE_DIR}/web/library.js)
set_property(TARGET upmerge_page APPEND PROPERTY LINK_DEPENDS ${page_js} ${page_library})
target_link_options(
  upmerge_page
  PRIVATE
  # The page starts the program once it holds the game's lock and has loaded the save store.
  --pre-js
  ${page_js}
  -sFETCH=1
  -lidbfs.js
  -sFORCE_FILESYSTEM=1
  -sENVIRONMENT=web,worker
  # Four workers ready at start: the game's threads start at once, not at the next frame.
  -sPTHREAD_POOL_SIZE=4
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=33554432
  -sMAXIMUM_MEMORY=536870912
  -sEXIT_RUNTIME=0
  -sEXPORTED_RUNTIME_METHODS=FS,IDBFS,UTF8ToString,addRunDependency,removeRunDependency
  --js-library
  ${page_library}
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=upmerge_page_needs
  -sEXPORTED_FUNCTIONS=_main,_upmerge_frame,_upmerge_share_done$<$<BOOL:${UPMERGE_WEB_TEST}>:,_upmerge_state,_upmerge_popup,_upmerge_busy>)
