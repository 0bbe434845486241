# The course tool's own sources that both the native tool (tools/CMakeLists.txt) and the studio's
# program in the browser (src/backends/browser/studio/studio.cmake) compile: the source reader,
# the checks, the layout, the builder and its zip writer, the dump, the preview. Each build adds
# its seams of the libraries it has: the visual order, indexed PNG files, raw deflate.
set(COURSETOOL_DIR ${CMAKE_CURRENT_LIST_DIR})
set(COURSETOOL_SHARED_SOURCES
  ${COURSETOOL_DIR}/screen_text_layout.cpp
  ${COURSETOOL_DIR}/course_source.cpp
  ${COURSETOOL_DIR}/course_build.cpp
  ${COURSETOOL_DIR}/text_checks.cpp
  ${COURSETOOL_DIR}/answer_readings.cpp
  ${COURSETOOL_DIR}/binary_check.cpp
  ${COURSETOOL_DIR}/course_dump.cpp
  ${COURSETOOL_DIR}/menu_table_file.cpp
  ${COURSETOOL_DIR}/picture_convert.cpp
  ${COURSETOOL_DIR}/file_output.cpp
  ${COURSETOOL_DIR}/zip_writer.cpp
  ${COURSETOOL_DIR}/bundled_pictures.cpp
  ${COURSETOOL_DIR}/preview.cpp
  ${COURSETOOL_DIR}/reply_trial.cpp
  ${COURSETOOL_DIR}/source_screens.cpp)

# The sample course's pictures as a table in the tool (for the courses whose source names none),
# written into OUTPUT.
function(coursetool_bundled_pictures output)
  file(GLOB pictures CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/course/pictures/*.png)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DFOLDER=${CMAKE_SOURCE_DIR}/course/pictures -DOUTPUT=${output}
            -P ${CMAKE_SOURCE_DIR}/cmake/bundled_pictures.cmake
    DEPENDS ${pictures} ${CMAKE_SOURCE_DIR}/cmake/bundled_pictures.cmake
    COMMENT "Bundling the sample course's pictures")
endfunction()
