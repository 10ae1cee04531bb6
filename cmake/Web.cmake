# The browser build (emscripten): where the SDL stack built by scripts/web-build.sh lives,
# the flags every object needs, and the site folder the game is served from.

set(ROOSTMERE_WEB_PREFIX "" CACHE PATH "The SDL stack built for the web (scripts/web-build.sh)")
if(NOT ROOSTMERE_WEB_PREFIX OR NOT EXISTS "${ROOSTMERE_WEB_PREFIX}/lib/pkgconfig/sdl2.pc")
  message(FATAL_ERROR "ROOSTMERE_WEB_PREFIX='${ROOSTMERE_WEB_PREFIX}' holds no SDL stack; "
                      "build the web game with scripts/web-build.sh")
endif()
# Only the prefix's libraries: never the desktop's .pc files.
set(ENV{PKG_CONFIG_LIBDIR} "${ROOSTMERE_WEB_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
list(APPEND CMAKE_FIND_ROOT_PATH "${ROOSTMERE_WEB_PREFIX}")
list(APPEND CMAKE_PREFIX_PATH "${ROOSTMERE_WEB_PREFIX}")

# Threads (the art is drawn on several), exceptions (the game catches them) and the software
# blitter's SSE2 on wasm SIMD.
add_compile_options(-pthread -fexceptions -msimd128 -msse2)
# libc++ 13 has the coroutine types only under std::experimental (engine/io/Compat.h).
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)
add_link_options(-pthread -fexceptions)

# The fonts the game reads from the system on the desktop, at the same paths.
set(RM_WEB_FONTS
    /usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf
    /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
    /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)

function(rm_web_game target)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  set(preload "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets")
  foreach(font ${RM_WEB_FONTS})
    list(APPEND preload "SHELL:--preload-file ${font}@${font}")
  endforeach()
  target_link_options(${target} PRIVATE
    ${preload}
    # The page owns the loop and the canvas; the runtime stays when main returns.
    "SHELL:-s ENVIRONMENT=web,worker"
    "SHELL:-s EXIT_RUNTIME=0"
    # Started with the page, so a thread asked for on the main thread starts at once.
    "SHELL:-s PTHREAD_POOL_SIZE=12"
    "SHELL:-s DEFAULT_PTHREAD_STACK_SIZE=4MB"
    "SHELL:-s TOTAL_STACK=8MB"
    "SHELL:-s INITIAL_MEMORY=256MB"
    "SHELL:-s ALLOW_MEMORY_GROWTH=1"
    "SHELL:-s MAXIMUM_MEMORY=2GB"
    -Wno-pthreads-mem-growth
    "SHELL:-s MAX_WEBGL_VERSION=2"
    "SHELL:-s EXPORTED_RUNTIME_METHODS=['FS','callMain']"
    "SHELL:--js-library ${PROJECT_SOURCE_DIR}/web/sdl-deps.js"
    -lidbfs.js)
  # SDL_ttf is static here: its font engine comes along, by path (emcc reads -lSDL2_mixer
  # and the like as a request to download its own ports).
  target_link_libraries(${target} PRIVATE "${ROOSTMERE_WEB_PREFIX}/lib/libfreetype.a")

  # The folder to serve: the page, the manifest and icons, the service worker (its cache
  # named after what it serves, so a new build replaces the old one).
  set(site "${CMAKE_BINARY_DIR}/site")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DSITE=${site} -DWEB=${PROJECT_SOURCE_DIR}/web
            -DBUILD=$<TARGET_FILE_DIR:${target}> -DNAME=$<TARGET_FILE_BASE_NAME:${target}>
            -P ${PROJECT_SOURCE_DIR}/cmake/WebSite.cmake
    VERBATIM)
endfunction()
