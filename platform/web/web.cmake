# The browser build: the same engine, game and app rooms compiled with emscripten, with the
# web platform files standing in for the pieces that have no place in a page (librsvg, the
# command-line reader thread, the blocking loop). Included from the top CMakeLists when the
# toolchain is emscripten; tools/web/build.sh sets it up.
set(MIXCUP_WEB_PREFIX "" CACHE PATH "Prefix of the libraries built by tools/web/build-libs.sh")
set(MIXCUP_WEB_FONTS "" CACHE PATH "Folder of the subset DejaVu fonts")
list(APPEND CMAKE_PREFIX_PATH ${MIXCUP_WEB_PREFIX})
list(APPEND CMAKE_FIND_ROOT_PATH ${MIXCUP_WEB_PREFIX})

# Emscripten's own SDL2 config would pull in its download-only port: name ours.
set(SDL2_DIR ${MIXCUP_WEB_PREFIX}/lib/cmake/SDL2 CACHE PATH "" FORCE)
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(SDL2_image REQUIRED CONFIG)
find_package(box2d REQUIRED CONFIG)
# Static installs only name their -static targets.
foreach(lib SDL2_mixer SDL2_ttf SDL2_image)
  if(NOT TARGET ${lib}::${lib})
    add_library(${lib}::${lib} INTERFACE IMPORTED)
    set_target_properties(${lib}::${lib} PROPERTIES INTERFACE_LINK_LIBRARIES ${lib}::${lib}-static)
  endif()
endforeach()

# Header-only libraries from the host's Debian packages, seen through a folder of their own so
# the host's C headers stay out of the way.
set(HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${HOST_HEADERS})
foreach(dir nlohmann CLI)
  if(NOT EXISTS ${HOST_HEADERS}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${HOST_HEADERS}/${dir} SYMBOLIC)
  endif()
endforeach()

set(WEB_DIR ${CMAKE_SOURCE_DIR}/platform/web)
# The liquid spawner's coroutines crash clang 14 at -O2 and above.
set(CMAKE_CXX_FLAGS_RELEASE "-Os -DNDEBUG")
add_compile_options(-fexceptions)
# The coroutine shim (include/coroutine) is found through std::experimental on purpose.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

file(GLOB_RECURSE ENGINE_SOURCES CONFIGURE_DEPENDS engine/*.cpp)
list(REMOVE_ITEM ENGINE_SOURCES ${CMAKE_SOURCE_DIR}/engine/render/svg_document.cpp
     ${CMAKE_SOURCE_DIR}/engine/render/svg_library.cpp ${CMAKE_SOURCE_DIR}/engine/render/png_codec.cpp)
file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS game/*.cpp)
# Recordings are made by the page's sound worker (recording_job_web.cpp), not on a thread.
list(REMOVE_ITEM GAME_SOURCES ${CMAKE_SOURCE_DIR}/game/audio/recording_job.cpp)
# The synthesizer and its recipes, compiled once for the game and the sound worker: the same
# objects make the same bytes in both.
file(GLOB SYNTH_SOURCES CONFIGURE_DEPENDS game/audio/synth/*.cpp game/audio/recipes/*.cpp)
list(APPEND SYNTH_SOURCES ${CMAKE_SOURCE_DIR}/game/audio/sound_recipes.cpp
     ${CMAKE_SOURCE_DIR}/game/audio/sound_type.cpp ${CMAKE_SOURCE_DIR}/game/audio/recording.cpp)
list(REMOVE_ITEM GAME_SOURCES ${SYNTH_SOURCES})
add_library(mixcup_synth OBJECT ${SYNTH_SOURCES})
target_include_directories(mixcup_synth PRIVATE ${CMAKE_SOURCE_DIR})
include(${CMAKE_SOURCE_DIR}/tools/sound_recipe_hash.cmake)
file(GLOB APP_SOURCES CONFIGURE_DEPENDS app/*.cpp)
# The page has its own entry and drives the frames itself (platform/web/web_main.cpp).
list(REMOVE_ITEM APP_SOURCES ${CMAKE_SOURCE_DIR}/app/main.cpp)
file(GLOB WEB_SOURCES CONFIGURE_DEPENDS ${WEB_DIR}/*.cpp)
list(REMOVE_ITEM WEB_SOURCES ${WEB_DIR}/synth_worker.cpp)

add_executable(mixcup ${ENGINE_SOURCES} ${GAME_SOURCES} ${APP_SOURCES} ${WEB_SOURCES}
               $<TARGET_OBJECTS:mixcup_synth>)
target_include_directories(mixcup PRIVATE ${CMAKE_SOURCE_DIR})
target_include_directories(mixcup SYSTEM BEFORE PRIVATE ${WEB_DIR}/include ${HOST_HEADERS})
# Assets are mounted at /assets in the page's file system.
target_compile_definitions(mixcup PRIVATE MIXCUP_SOURCE_DIR="" MIXCUP_WEB=1)
target_link_libraries(mixcup PRIVATE SDL2::SDL2-static SDL2_mixer::SDL2_mixer SDL2_ttf::SDL2_ttf
                      SDL2_image::SDL2_image box2d::box2d)
set(FONT_DIR /usr/share/fonts/truetype/dejavu)
target_link_options(mixcup PRIVATE
  --js-library ${WEB_DIR}/sdl_helpers.js
  --pre-js ${WEB_DIR}/pre.js
  -lidbfs.js
  "SHELL:-s ALLOW_MEMORY_GROWTH=1"
  "SHELL:-s INITIAL_MEMORY=134217728"
  "SHELL:-s EXPORTED_RUNTIME_METHODS=['ccall','cwrap','FS','UTF8ToString','stringToUTF8','lengthBytesUTF8']"
  "SHELL:-s EXPORTED_FUNCTIONS=['_main','_malloc','_free']"
  "SHELL:-s ENVIRONMENT=web"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--exclude-file *.md"
  "SHELL:--preload-file ${MIXCUP_WEB_FONTS}/DejaVuSans.ttf@${FONT_DIR}/DejaVuSans.ttf"
  "SHELL:--preload-file ${MIXCUP_WEB_FONTS}/DejaVuSans-Bold.ttf@${FONT_DIR}/DejaVuSans-Bold.ttf")
set_target_properties(mixcup PROPERTIES LINK_DEPENDS
  "${WEB_DIR}/pre.js;${WEB_DIR}/sdl_helpers.js")
configure_file(${WEB_DIR}/index.html ${CMAKE_BINARY_DIR}/index.html COPYONLY)

# The sound worker (mixcup-synth.js and .wasm): the page starts it to synthesize recordings.
add_executable(mixcup_synth_worker ${WEB_DIR}/synth_worker.cpp $<TARGET_OBJECTS:mixcup_synth>)
target_include_directories(mixcup_synth_worker PRIVATE ${CMAKE_SOURCE_DIR})
set_target_properties(mixcup_synth_worker PROPERTIES OUTPUT_NAME mixcup-synth
  LINK_DEPENDS ${WEB_DIR}/synth_worker.js)
target_link_options(mixcup_synth_worker PRIVATE
  --no-entry
  --pre-js ${WEB_DIR}/synth_worker.js
  "SHELL:-s ENVIRONMENT=worker"
  "SHELL:-s ALLOW_MEMORY_GROWTH=1"
  "SHELL:-s EXPORTED_FUNCTIONS=['_mixcup_synth_make','_mixcup_synth_made']")
add_dependencies(mixcup mixcup_synth_worker)
