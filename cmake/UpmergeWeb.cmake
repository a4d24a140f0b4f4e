# The browser build (emcc): the libraries the desktop finds with find_package and pkg-config come
# from the folder scripts/web-deps.sh builds (UPMERGE_WEB_PREFIX) under the same target names, and
# the header-only ones from Debian's headers, each folder linked alone so that no glibc header
# reaches emcc.
if(NOT UPMERGE_WEB_PREFIX)
  message(FATAL_ERROR "UPMERGE_WEB_PREFIX: the folder scripts/web-deps.sh prints")
endif()

set(web_headers ${PROJECT_BINARY_DIR}/web-headers)
file(MAKE_DIRECTORY ${web_headers})
foreach(folder spdlog fmt nlohmann CLI tweeny)
  file(CREATE_LINK /usr/include/${folder} ${web_headers}/${folder} SYMBOLIC)
endforeach()

# Threads (the replay writer, the remote values' fetch, the analytics upload) and exceptions (the
# JSON parser reports bad input by throwing) work as on the desktop.
add_compile_options(-pthread -fexceptions)
# What its C++ library (libc++ of emscripten 3.1.6) lacks: <coroutine> and the floating-point
# <charconv> forms, for every C++ file.
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/src/web/compat)
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:-include${PROJECT_SOURCE_DIR}/src/web/DoubleChars.h>")
add_link_options(-pthread -fexceptions)

function(upmerge_web_library name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${name} INTERFACE ${UPMERGE_WEB_PREFIX}/include ${ARGN})
endfunction()

upmerge_web_library(SQLite::SQLite3)
target_link_libraries(SQLite::SQLite3 INTERFACE ${UPMERGE_WEB_PREFIX}/lib/libsqlite3.a)

upmerge_web_library(PkgConfig::GMP)
target_link_libraries(PkgConfig::GMP INTERFACE ${UPMERGE_WEB_PREFIX}/lib/libgmp.a)

upmerge_web_library(spdlog::spdlog ${web_headers})
target_compile_definitions(spdlog::spdlog INTERFACE SPDLOG_HEADER_ONLY FMT_HEADER_ONLY)
upmerge_web_library(nlohmann_json::nlohmann_json ${web_headers})
upmerge_web_library(CLI11::CLI11 ${web_headers})

# The browser's fetch takes libcurl's place (ads/HttpTransferBrowser.cpp).
add_library(PkgConfig::CURL INTERFACE IMPORTED GLOBAL)

upmerge_web_library(PkgConfig::SDL2 ${UPMERGE_WEB_PREFIX}/include/SDL2)
target_link_libraries(
  PkgConfig::SDL2
  INTERFACE ${UPMERGE_WEB_PREFIX}/lib/libSDL2_ttf.a ${UPMERGE_WEB_PREFIX}/lib/libSDL2_image.a
            ${UPMERGE_WEB_PREFIX}/lib/libSDL2_mixer.a ${UPMERGE_WEB_PREFIX}/lib/libSDL2.a
            ${UPMERGE_WEB_PREFIX}/lib/libharfbuzz.a ${UPMERGE_WEB_PREFIX}/lib/libfreetype.a
            ${UPMERGE_WEB_PREFIX}/lib/libpng.a ${UPMERGE_WEB_PREFIX}/lib/libz.a)
