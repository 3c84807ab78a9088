# The browser build's libraries. Emscripten brings GLFW, WebGL 2 and OpenAL; Bullet
# and SQLite are compiled here from Debian's source packages, which
# `scripts/bootstrap --web` unpacks into CRASHROADS_WEB_DEPS. The header-only
# libraries (GLM, nlohmann-json, stb) are Debian's own headers, reached through a
# folder of links so that the rest of /usr/include (glibc) never mixes with
# emscripten's libc.

set(CRASHROADS_WEB_DEPS "${CMAKE_SOURCE_DIR}/build-web-deps" CACHE PATH
    "Folder holding Debian's bullet and sqlite3 sources (made by scripts/bootstrap --web)")

set(bullet_src "${CRASHROADS_WEB_DEPS}/bullet/src")
set(sqlite_src "${CRASHROADS_WEB_DEPS}/sqlite")
if(NOT EXISTS "${bullet_src}/btBulletCollisionAll.cpp" OR NOT EXISTS "${sqlite_src}/sqlite3.c")
  message(FATAL_ERROR "The browser build needs Bullet's and SQLite's sources in ${CRASHROADS_WEB_DEPS}: "
                      "run scripts/bootstrap --web")
endif()

set(header_links "${CMAKE_BINARY_DIR}/system-headers")
file(MAKE_DIRECTORY "${header_links}")
foreach(dir glm nlohmann stb)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/bootstrap")
  endif()
  file(CREATE_LINK "/usr/include/${dir}" "${header_links}/${dir}" SYMBOLIC)
endforeach()
add_library(crashroads_web_headers INTERFACE)
target_include_directories(crashroads_web_headers SYSTEM INTERFACE "${header_links}")
add_library(glm::glm ALIAS crashroads_web_headers)
add_library(nlohmann_json::nlohmann_json ALIAS crashroads_web_headers)
set(STB_INCLUDE_DIR "${header_links}/stb")

# Bullet's three unity files, the float build like Debian's.
add_library(crashroads_bullet STATIC
  "${bullet_src}/btLinearMathAll.cpp" "${bullet_src}/btBulletCollisionAll.cpp" "${bullet_src}/btBulletDynamicsAll.cpp")
target_include_directories(crashroads_bullet SYSTEM PUBLIC "${bullet_src}")
target_compile_options(crashroads_bullet PRIVATE -O2 -w)
target_compile_definitions(crashroads_bullet PRIVATE NDEBUG)
set(BULLET_INCLUDE_DIRS "${bullet_src}")
set(BULLET_LIBRARIES crashroads_bullet)

# SQLite's amalgamation, single-threaded: the game runs on the main thread.
enable_language(C)
add_library(crashroads_sqlite STATIC "${sqlite_src}/sqlite3.c")
target_include_directories(crashroads_sqlite SYSTEM PUBLIC "${sqlite_src}")
target_compile_options(crashroads_sqlite PRIVATE -O2 -w)
target_compile_definitions(crashroads_sqlite PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION
  SQLITE_DEFAULT_MEMSTATUS=0 SQLITE_DQS=0
  # The page's file system has no shared memory for a WAL: a rollback journal instead.
  SQLITE_OMIT_WAL)
add_library(SQLite::SQLite3 ALIAS crashroads_sqlite)

# What emscripten builds in: linked by flags, not libraries.
add_library(crashroads_web_glfw INTERFACE)
target_link_options(crashroads_web_glfw INTERFACE -sUSE_GLFW=3)
add_library(glfw ALIAS crashroads_web_glfw)
add_library(crashroads_web_gles INTERFACE)
target_link_options(crashroads_web_gles INTERFACE -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2)
add_library(PkgConfig::GLES ALIAS crashroads_web_gles)
add_library(crashroads_web_openal INTERFACE)
target_link_libraries(crashroads_web_openal INTERFACE openal)
add_library(OpenAL::OpenAL ALIAS crashroads_web_openal)
add_library(Threads::Threads INTERFACE IMPORTED)

# Routines hand control from one coroutine to the next by a tail call
# (symmetric transfer), which WebAssembly needs its tail-call feature for.
add_compile_options(-mtail-call)
add_link_options(-mtail-call)

# The save service reads damaged saved values by catching the JSON library's
# exceptions: keep catching on (the prebuilt libraries have the JavaScript-based kind).
add_compile_options(-fexceptions)
add_link_options(-fexceptions -sDISABLE_EXCEPTION_CATCHING=0)
