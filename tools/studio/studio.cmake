# The teachers' studio's program: the course tool's own sources and the engine compiled for the
# browser (studio.js, studio.wasm), the page's side of it (studio-engine.js) and the JavaScript
# libraries its seams call (studio-lib/, each licence as LICENSE.txt), all into the folder of the
# site's files under their own names, beside the pupils' page.
# Included by the web build (src/backends/browser): sets STUDIO_SITE_NAMES (the files it puts
# there, for the service worker) and STUDIO_SITE_FILES (what makes them).
set(studio_site ${CMAKE_BINARY_DIR}/site-plain)
set(studio_page ${CMAKE_SOURCE_DIR}/src/backends/browser/studio)
include(${CMAKE_SOURCE_DIR}/tools/coursetool/sources.cmake)

# toml++ is headers only: the folder of Debian's, and nothing else of /usr/include, is seen.
find_path(TOMLPLUSPLUS_INCLUDE toml++/toml.h PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT TOMLPLUSPLUS_INCLUDE)
  message(FATAL_ERROR "the studio needs toml++'s headers (Debian's libtomlplusplus-dev)")
endif()
set(studio_toml_only ${CMAKE_CURRENT_BINARY_DIR}/studio/toml-include)
file(MAKE_DIRECTORY ${studio_toml_only})
file(CREATE_LINK ${TOMLPLUSPLUS_INCLUDE}/toml++ ${studio_toml_only}/toml++ SYMBOLIC)

# Everything the program runs is compiled with exceptions (WebAssembly's own): toml++ reports a
# parse error with one, and the preview ends the tutor's run at its screen with one.
set(studio_exceptions -fwasm-exceptions)
coursetool_bundled_pictures(${CMAKE_CURRENT_BINARY_DIR}/studio/bundled_pictures_table.cpp)
set(studio_engine_sources ${TUTOR_ENGINE_SOURCES} ${TUTOR_KEYBOARD_SOURCES})
list(TRANSFORM studio_engine_sources PREPEND ${CMAKE_SOURCE_DIR}/ REGEX "^src/")
add_executable(studio_program
  ${studio_engine_sources}
  ${COURSETOOL_SHARED_SOURCES}
  ${CMAKE_SOURCE_DIR}/tools/course_files.cpp
  ${CMAKE_CURRENT_BINARY_DIR}/studio/bundled_pictures_table.cpp
  ${COURSETOOL_DIR}/visual_order_browser.cpp
  ${COURSETOOL_DIR}/indexed_png_browser.cpp
  ${CMAKE_CURRENT_LIST_DIR}/studio_program.cpp)
target_include_directories(studio_program PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tools ${COURSETOOL_DIR})
target_include_directories(studio_program SYSTEM PRIVATE ${studio_toml_only})
target_compile_options(studio_program PRIVATE ${studio_exceptions})
set(studio_template ${CMAKE_SOURCE_DIR}/docs/example)
set_target_properties(studio_program PROPERTIES
  OUTPUT_NAME studio
  SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${studio_site}
  LINK_DEPENDS "${studio_template}/course.toml;${studio_template}/title.png")
target_link_options(studio_program PRIVATE
  ${studio_exceptions}
  -sENVIRONMENT=web,node
  -sTOTAL_STACK=5242880  # as the pupils' program: the release's default differs (64 KB on Debian 13)
  -sALLOW_MEMORY_GROWTH=1
  -sFORCE_FILESYSTEM=1
  -sMODULARIZE=1
  -sEXPORT_NAME=createStudio
  # The template of a new course: the docs' example and its picture.
  "SHELL:--embed-file ${studio_template}/course.toml@/studio-template/course.toml"
  "SHELL:--embed-file ${studio_template}/title.png@/studio-template/title.png"
  "-sEXPORTED_FUNCTIONS=['_malloc','_free','_studio_files_changed','_studio_course_folder','_studio_check','_studio_screens','_studio_screen_at','_studio_preview','_studio_try','_studio_build_zip','_studio_build_files','_studio_dump_folder','_studio_dump']"
  "-sEXPORTED_RUNTIME_METHODS=['FS','HEAPU8','UTF8ToString','stringToUTF8','lengthBytesUTF8']")

# The libraries from the lockfile's packages (npm ci in ${studio_page}), each file copied into
# studio-lib/ with its package's licence; the PNG codec's imports of its two packages point at
# their copies, so that the browser loads them without a bundler.
set(studio_modules ${studio_page}/node_modules)
if(NOT EXISTS ${studio_modules}/bidi-js/package.json OR NOT EXISTS ${studio_modules}/fast-png/package.json)
  message(FATAL_ERROR "The studio's libraries are not installed: run npm ci in ${studio_page} (scripts/build-web does)")
endif()
set(studio_library_files
  bidi-js/dist/bidi.mjs=bidi-js/bidi.js bidi-js/LICENSE.txt=bidi-js/LICENSE.txt
  fflate/esm/browser.js=fflate/browser.js fflate/LICENSE=fflate/LICENSE.txt
  iobuffer/LICENSE=iobuffer/LICENSE.txt fast-png/LICENSE=fast-png/LICENSE.txt)
foreach(studio_package_folder fast-png/lib fast-png/lib/helpers iobuffer/lib)
  file(GLOB studio_scripts RELATIVE ${studio_modules} ${studio_modules}/${studio_package_folder}/*.js)
  foreach(studio_script ${studio_scripts})
    string(REGEX REPLACE "^([^/]+)/lib/" "\\1/" studio_copy ${studio_script})
    list(APPEND studio_library_files ${studio_script}=${studio_copy})
  endforeach()
endforeach()
set(studio_names studio.js studio.wasm studio-engine.js)
set(studio_outputs)
foreach(studio_entry ${studio_library_files})
  string(REGEX MATCH "^([^=]+)=(.+)$" _ ${studio_entry})
  set(studio_from ${studio_modules}/${CMAKE_MATCH_1})
  set(studio_to studio-lib/${CMAKE_MATCH_2})
  add_custom_command(
    OUTPUT ${studio_site}/${studio_to}
    COMMAND ${CMAKE_COMMAND} -DFROM=${studio_from} -DTO=${studio_site}/${studio_to} -P ${CMAKE_CURRENT_LIST_DIR}/copy_library.cmake
    DEPENDS ${studio_from} ${CMAKE_CURRENT_LIST_DIR}/copy_library.cmake ${studio_page}/package-lock.json)
  list(APPEND studio_names ${studio_to})
  list(APPEND studio_outputs ${studio_site}/${studio_to})
endforeach()
add_custom_command(
  OUTPUT ${studio_site}/studio-engine.js
  COMMAND ${CMAKE_COMMAND} -E make_directory ${studio_site}
  COMMAND ${CMAKE_COMMAND} -E copy ${studio_page}/studio-engine.js ${studio_site}/studio-engine.js
  DEPENDS ${studio_page}/studio-engine.js)
list(APPEND studio_outputs ${studio_site}/studio-engine.js)
add_custom_target(studio_files ALL DEPENDS ${studio_outputs})
add_dependencies(studio_program studio_files tutor_engine)  # (tutor_engine: the font table is made first)

set(STUDIO_SITE_NAMES ${studio_names})
set(STUDIO_SITE_FILES ${studio_outputs} studio_program)
