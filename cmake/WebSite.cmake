# The browser build's output: a folder any static web server can serve, build/web/site:
# index.html and the page's script and icon from web/, bayline.js and bayline.wasm, and
# bayline.data holding content/ and the two DejaVu faces at the paths the game reads.
set(site "${CMAKE_BINARY_DIR}/site")
set(fonts /usr/share/fonts/truetype/dejavu)
set_target_properties(bayline PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${site}")
target_link_options(bayline PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1 -lidbfs.js
  "-sEXPORTED_FUNCTIONS=['_main','_bayline_status','_bayline_dump','_bayline_tilt']"
  "-sEXPORTED_RUNTIME_METHODS=['FS','ENV','UTF8ToString','ccall']"
  # What SDL's sound code calls in JavaScript (a file: the names start with a $).
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_LIST_DIR}/web-js-deps.json"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
  "SHELL:--preload-file ${fonts}/DejaVuSans.ttf@${fonts}/DejaVuSans.ttf"
  "SHELL:--preload-file ${fonts}/DejaVuSans-Bold.ttf@${fonts}/DejaVuSans-Bold.ttf")
# The content is packed at link time: a changed file relinks.
file(GLOB_RECURSE web_content CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/content/*")
set_property(TARGET bayline APPEND PROPERTY LINK_DEPENDS ${web_content})
file(GLOB web_page CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/web/*")
add_custom_target(bayline_page ALL COMMAND ${CMAKE_COMMAND} -E make_directory "${site}"
                  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${web_page} "${site}/"
                  COMMENT "the page around the game")
add_dependencies(bayline bayline_page)
