# The browser page: korvane.js and korvane.wasm from src/web/*.cpp, with the
# page, its script, its style and its icon copied beside them, alone in
# site/ of the build folder, which is the whole of what a server needs.
file(GLOB KORVANE_WEB_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
# The help window's texts are plain C++, shared with the desktop.
list(APPEND KORVANE_WEB_SOURCES ${CMAKE_SOURCE_DIR}/src/ui/help_texts.cpp)
add_executable(korvane-web ${KORVANE_WEB_SOURCES})
target_link_libraries(korvane-web PRIVATE korvane_core)
set(KORVANE_SITE_DIR ${CMAKE_BINARY_DIR}/site)
set_target_properties(korvane-web PROPERTIES OUTPUT_NAME korvane SUFFIX ".js"
                      RUNTIME_OUTPUT_DIRECTORY ${KORVANE_SITE_DIR})
target_compile_options(korvane-web PRIVATE -O3)
target_link_options(korvane-web PRIVATE
  -O3
  -sMODULARIZE=1 -sEXPORT_NAME=KorvaneModule
  -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=web
  -sEXPORTED_RUNTIME_METHODS=FS,ccall,cwrap,UTF8ToString
  -lidbfs.js)
# CMake does not know emscripten's link-time optimisation; the library's
# memory paths and timer must inline into the scheduler's loop here too.
target_compile_options(korvane_core PRIVATE -flto)
target_compile_options(korvane-web PRIVATE -flto)
target_link_options(korvane-web PRIVATE -flto)

# The page and its script beside the module, copied whenever they change.
set(KORVANE_PAGE_FILES "")
foreach(file index.html korvane-page.js korvane-page.css favicon.svg)
  add_custom_command(OUTPUT ${KORVANE_SITE_DIR}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_LIST_DIR}/${file} ${KORVANE_SITE_DIR}/${file}
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/${file}
    VERBATIM)
  list(APPEND KORVANE_PAGE_FILES ${KORVANE_SITE_DIR}/${file})
endforeach()
add_custom_target(korvane-page ALL DEPENDS ${KORVANE_PAGE_FILES})
