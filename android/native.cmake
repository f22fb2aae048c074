# The phone's native build, run by Gradle (android/app/build.gradle) with the NDK's toolchain:
# the game's own sources and android/jni/ make the shared library "main" that SDL's activity
# loads. SDL2, SDL2_image, SDL2_ttf, Box2D 2.4 and nlohmann-json come from source folders
# under android/external/ (docs/android.md says which and how).
set(GM_EXTERNAL "${CMAKE_SOURCE_DIR}/android/external")
foreach(dep SDL SDL_image SDL_ttf box2d json)
  if(NOT EXISTS "${GM_EXTERNAL}/${dep}/CMakeLists.txt")
    message(FATAL_ERROR "android/external/${dep} is missing (see docs/android.md)")
  endif()
endforeach()

set(SDL_SHARED ON CACHE BOOL "" FORCE)
set(SDL_STATIC OFF CACHE BOOL "" FORCE)
add_subdirectory("${GM_EXTERNAL}/SDL" external/SDL)
set(SDL2IMAGE_VENDORED ON CACHE BOOL "" FORCE)
set(SDL2IMAGE_SAMPLES OFF CACHE BOOL "" FORCE)
add_subdirectory("${GM_EXTERNAL}/SDL_image" external/SDL_image)
set(SDL2TTF_VENDORED ON CACHE BOOL "" FORCE)
set(SDL2TTF_SAMPLES OFF CACHE BOOL "" FORCE)
add_subdirectory("${GM_EXTERNAL}/SDL_ttf" external/SDL_ttf)
set(BOX2D_BUILD_UNIT_TESTS OFF CACHE BOOL "" FORCE)
set(BOX2D_BUILD_TESTBED OFF CACHE BOOL "" FORCE)
set(BOX2D_BUILD_DOCS OFF CACHE BOOL "" FORCE)
add_subdirectory("${GM_EXTERNAL}/box2d" external/box2d)
set(JSON_BuildTests OFF CACHE BOOL "" FORCE)
add_subdirectory("${GM_EXTERNAL}/json" external/json)

# The names the desktop build finds them under.
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_link_libraries(PkgConfig::SDL2 INTERFACE SDL2::SDL2)
add_library(PkgConfig::SDL2_TTF INTERFACE IMPORTED)
target_link_libraries(PkgConfig::SDL2_TTF INTERFACE SDL2_ttf::SDL2_ttf)
add_library(PkgConfig::SDL2_IMAGE INTERFACE IMPORTED)
target_link_libraries(PkgConfig::SDL2_IMAGE INTERFACE SDL2_image::SDL2_image)
if(NOT TARGET box2d::box2d)
  add_library(box2d::box2d ALIAS box2d)
endif()

# Called once the layers exist: the game's program as the library SDL's activity starts.
function(gm_android_main)
  add_library(main SHARED "${CMAKE_SOURCE_DIR}/app/main.cpp" "${CMAKE_SOURCE_DIR}/app/Cli.cpp"
                          "${CMAKE_SOURCE_DIR}/android/jni/AndroidMain.cpp"
                          "${CMAKE_SOURCE_DIR}/android/jni/JniAndroidSide.cpp"
                          "${CMAKE_SOURCE_DIR}/android/jni/JniEntryPoints.cpp")
  # SDL's glue calls SDL_main, which starts the game's own main under this name.
  set_source_files_properties("${CMAKE_SOURCE_DIR}/app/main.cpp" PROPERTIES
                              COMPILE_DEFINITIONS "main=gravemire_main")
  target_link_libraries(main PRIVATE scenes platform_sdl platform_headless SDL2::SDL2 android log)
  gm_warnings(main)
endfunction()
