# The tutor installed as a desktop program, under any prefix:
#   PREFIX/bin/tutor, PREFIX/bin/coursetool
#   PREFIX/share/tutor/courses/NAME/                   the bundled courses, each with its tour.keys
#   PREFIX/share/applications/ID.desktop               plays the sample course in a window
#   PREFIX/share/icons/hicolor/NxN/apps/ID.png         drawn from the sample course's title picture
#   PREFIX/share/metainfo/ID.metainfo.xml
#   PREFIX/share/man/man1/tutor.1.gz, coursetool.1.gz
#   PREFIX/share/doc/tutor/copyright, changelog.gz
# The Debian package is built from the same rules by debian/ (scripts/package). The tutor finds
# the bundled courses from its own place, PREFIX/bin/../share/tutor/courses, so the tree can
# stand anywhere.
include(GNUInstallDirs)

# The release. Its version is the project's (the top CMakeLists.txt) and nowhere else: the
# changelog's newest entry must be of it, and gives the date of the release, which the manual
# pages and the metadata carry with the version. A build never carries the day it was made.
set(TUTOR_CHANGELOG ${CMAKE_SOURCE_DIR}/debian/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${TUTOR_CHANGELOG})
file(STRINGS ${TUTOR_CHANGELOG} changelog_entry REGEX "^tutor \\(|^ -- ")
list(GET changelog_entry 0 changelog_heading)
list(GET changelog_entry 1 changelog_signature)
if(NOT changelog_heading MATCHES "^tutor \\(([^)-]+)(-[^)]+)?\\)" OR NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "debian/changelog begins with \"${changelog_heading}\", not with the version ${PROJECT_VERSION}: "
                      "add an entry for it (dch -v ${PROJECT_VERSION}-1)")
endif()
if(NOT changelog_signature MATCHES ", ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "the newest entry of debian/changelog has no date: \"${changelog_signature}\"")
endif()
set(release_day ${CMAKE_MATCH_1})
set(release_month ${CMAKE_MATCH_2})
set(release_year ${CMAKE_MATCH_3})
set(month_names January February March April May June July August September October November December)
set(month_number 1)
foreach(name ${month_names})
  string(SUBSTRING ${name} 0 3 short)
  if(short STREQUAL release_month)
    set(TUTOR_RELEASE_MONTH "${name} ${release_year}")
    break()
  endif()
  math(EXPR month_number "${month_number} + 1")
endforeach()
if(month_number GREATER 12)
  message(FATAL_ERROR "the newest entry of debian/changelog has no month: \"${changelog_signature}\"")
endif()
string(REGEX REPLACE "^(.)$" "0\\1" release_day ${release_day})
string(REGEX REPLACE "^(.)$" "0\\1" month_number ${month_number})
set(TUTOR_RELEASE_DATE ${release_year}-${month_number}-${release_day})

# The one name of the program on the desktop: its desktop entry, icon and metadata.
set(TUTOR_APP_ID org.mathtutor.tutor)
set(TUTOR_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)
# The bundled courses are laid out in TUTOR_COURSES_DIR (the top CMakeLists.txt), as installed.
set(TUTOR_TITLE_PICTURE ${TUTOR_COURSES_DIR}/sample/forward1.pic)

install(TARGETS tutor coursetool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Every bundled course's files and its key scripts, but nothing a run in the build's folder left
# there (a grades file, screens).
install(DIRECTORY ${TUTOR_COURSES_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tutor/courses
        FILES_MATCHING PATTERN "*.dat" PATTERN "*.que" PATTERN "*.pic" PATTERN "*.keys")

install(FILES ${TUTOR_PACKAGING_DIR}/${TUTOR_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The metadata and the manual pages, with the release's version and date.
set(TUTOR_RELEASED_DIR ${CMAKE_BINARY_DIR}/packaging)
foreach(file ${TUTOR_APP_ID}.metainfo.xml tutor.1 coursetool.1)
  configure_file(${TUTOR_PACKAGING_DIR}/${file}.in ${TUTOR_RELEASED_DIR}/${file} @ONLY)
endforeach()
install(FILES ${TUTOR_RELEASED_DIR}/${TUTOR_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icons, in the build as they are installed.
set(TUTOR_ICON_SIZES 16 22 24 32 48 64 128 256)
set(TUTOR_ICONS_DIR ${CMAKE_BINARY_DIR}/share/icons/hicolor)
set(icon_files)
foreach(size ${TUTOR_ICON_SIZES})
  list(APPEND icon_files ${TUTOR_ICONS_DIR}/${size}x${size}/apps/${TUTOR_APP_ID}.png)
endforeach()
add_custom_command(
  OUTPUT ${icon_files}
  COMMAND make_icons ${TUTOR_COURSES_DIR}/sample ${TUTOR_ICONS_DIR} ${TUTOR_APP_ID}
  DEPENDS make_icons ${TUTOR_TITLE_PICTURE}
  COMMENT "Drawing the icons from the title picture")
add_custom_target(desktop_icons ALL DEPENDS ${icon_files})
if(TARGET sample_course)
  add_dependencies(desktop_icons sample_course)
endif()
install(DIRECTORY ${TUTOR_ICONS_DIR} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# The manual pages and the changelog, compressed as a desktop system keeps them.
find_program(GZIP gzip REQUIRED)
set(compressed)
foreach(file ${TUTOR_RELEASED_DIR}/tutor.1 ${TUTOR_RELEASED_DIR}/coursetool.1 ${TUTOR_CHANGELOG})
  get_filename_component(name ${file} NAME)
  add_custom_command(
    OUTPUT ${TUTOR_RELEASED_DIR}/${name}.gz
    COMMAND ${GZIP} -9 -n -c ${file} > ${TUTOR_RELEASED_DIR}/${name}.gz
    DEPENDS ${file})
  list(APPEND compressed ${TUTOR_RELEASED_DIR}/${name}.gz)
endforeach()
add_custom_target(compressed_documents ALL DEPENDS ${compressed})
install(FILES ${TUTOR_RELEASED_DIR}/tutor.1.gz ${TUTOR_RELEASED_DIR}/coursetool.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The Debian package installs these two itself (debian/rules).
install(FILES ${CMAKE_SOURCE_DIR}/debian/copyright ${TUTOR_RELEASED_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
