# The libraries of the browser build: Bullet, SDL2, SQLite and zlib built for WebAssembly by
# tools/web/build-libs.sh into BAYLINE_WEB_DEPS, and the header-only ones it links there.
# Each gets the target name the desktop build finds, so the modules link the same way.
set(BAYLINE_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web/deps/prefix" CACHE PATH "Where build-libs.sh put the libraries")
if(NOT EXISTS "${BAYLINE_WEB_DEPS}/lib/libSDL2.a" OR NOT EXISTS "${BAYLINE_WEB_DEPS}/lib/libz.a")
  message(FATAL_ERROR "no WebAssembly libraries in ${BAYLINE_WEB_DEPS}: run tools/web.sh")
endif()
set(inc "${BAYLINE_WEB_DEPS}/include")
set(lib "${BAYLINE_WEB_DEPS}/lib")

function(bl_web_import name)
  cmake_parse_arguments(W "" "" "INCLUDES;LIBS;DEFS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  if(W_INCLUDES)
    set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${W_INCLUDES}")
  endif()
  if(W_LIBS)
    set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${W_LIBS}")
  endif()
  if(W_DEFS)
    set_target_properties(${name} PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${W_DEFS}")
  endif()
endfunction()

bl_web_import(PkgConfig::BULLET INCLUDES "${inc}/bullet"
              LIBS "${lib}/libBulletDynamics.a;${lib}/libBulletCollision.a;${lib}/libLinearMath.a")
bl_web_import(SDL2::SDL2 INCLUDES "${inc}/SDL2" LIBS "${lib}/libSDL2.a")
bl_web_import(SQLite::SQLite3 INCLUDES "${inc}" LIBS "${lib}/libsqlite3.a")
bl_web_import(ZLIB::ZLIB INCLUDES "${inc}" LIBS "${lib}/libz.a")
bl_web_import(PkgConfig::EPOXY)  # WebGL 2 comes through Emscripten's GLES 3 headers instead
add_library(bl_web_stb STATIC "${CMAKE_CURRENT_LIST_DIR}/web-stb.c")
target_include_directories(bl_web_stb SYSTEM PUBLIC "${inc}/stb")
target_compile_options(bl_web_stb PRIVATE -w)
bl_web_import(PkgConfig::STB LIBS bl_web_stb)
bl_web_import(nlohmann_json::nlohmann_json INCLUDES "${inc}")
bl_web_import(glm::glm INCLUDES "${inc}")
bl_web_import(fmt::fmt INCLUDES "${inc}" DEFS FMT_HEADER_ONLY)
set(TWEENY_INCLUDE_DIR "${inc}" CACHE PATH "" FORCE)

# Exceptions are caught in the content readers; the GL code targets OpenGL ES 3.0; the
# page is not cross-origin isolated, so there are no threads (work that has a thread of its
# own on the desktop runs on the main thread between frames).
# clang warns where gcc does not: a private helper named like a Behaviour hook.
add_compile_options(-fexceptions -Wno-overloaded-virtual -Wno-deprecated-experimental-coroutine)
include_directories(SYSTEM "${CMAKE_SOURCE_DIR}/cmake/web-include")
add_link_options(-fexceptions)
add_compile_definitions(BAYLINE_GLES BAYLINE_NO_THREADS)
