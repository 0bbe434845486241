# The tutor installed as a desktop program, under any prefix:
#   PREFIX/bin/tutor, PREFIX/bin/coursetool
#   PREFIX/share/tutor/courses/NAME/                   the bundled courses, each with its tour.keys
#   PREFIX/share/applications/ID.desktop               plays the sample course in a window
#   PREFIX/share/icons/hicolor/NxN/apps/ID.png         drawn from the sample course's title picture
#   PREFIX/share/metainfo/ID.metainfo.xml
#   PREFIX/share/man/man6/tutor.6.gz, man1/coursetool.1.gz
#   PREFIX/share/doc/tutor/copyright, changelog.gz
# and the Debian package of it (cpack -G DEB; scripts/package). The tutor finds the bundled
# courses from its own place, PREFIX/bin/../share/tutor/courses, so the tree can stand anywhere.
include(GNUInstallDirs)

# The one name of the program on the desktop: its desktop entry, icon and metadata.
set(TUTOR_APP_ID org.mathtutor.tutor)
set(TUTOR_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)
set(TUTOR_MAINTAINER "Tutor maintainers <maintainers@users.noreply.c-seed-172ced80.example>")
# The bundled courses are laid out in TUTOR_COURSES_DIR (the top CMakeLists.txt), as installed.
set(TUTOR_TITLE_PICTURE ${TUTOR_COURSES_DIR}/sample/forward1.pic)

install(TARGETS tutor coursetool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Every bundled course's files and its key scripts, but nothing a run in the build's folder left
# there (a grades file, screens).
install(DIRECTORY ${TUTOR_COURSES_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tutor/courses
        FILES_MATCHING PATTERN "*.dat" PATTERN "*.que" PATTERN "*.pic" PATTERN "*.keys")

install(FILES ${TUTOR_PACKAGING_DIR}/${TUTOR_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TUTOR_PACKAGING_DIR}/${TUTOR_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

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
foreach(file tutor.6 coursetool.1 changelog)
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/packaging/${file}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
    COMMAND ${GZIP} -9 -n -c ${TUTOR_PACKAGING_DIR}/${file} > ${CMAKE_BINARY_DIR}/packaging/${file}.gz
    DEPENDS ${TUTOR_PACKAGING_DIR}/${file})
  list(APPEND compressed ${CMAKE_BINARY_DIR}/packaging/${file}.gz)
endforeach()
add_custom_target(compressed_documents ALL DEPENDS ${compressed})
install(FILES ${CMAKE_BINARY_DIR}/packaging/tutor.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_BINARY_DIR}/packaging/coursetool.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${TUTOR_PACKAGING_DIR}/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The Debian package: tutor_VERSION_ARCH.deb, installed under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tutor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${TUTOR_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${TUTOR_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The shared libraries the programs link come from dpkg-shlibdeps; SDL is loaded only when the
# window opens, so no linker sees it and it is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "mathematics tutor for the 4-5 unit matriculation exam, in Hebrew
A tutor for pupils preparing for the 4-5 unit mathematics matriculation
exam. The pupil picks a subject and a chapter and answers five questions a
chapter on a 320 x 200 four-colour screen with Hebrew texts, may buy a hint,
sees the worked solution after a wrong answer, and keeps a grade book from
one run to the next.

Two courses come with it, of five subjects and 100 questions each: the
4-5 unit course (algebra and word problems, sequences, plane geometry and
trigonometry, analytic geometry, calculus) and the 5 unit course
(probability and statistics, trigonometric identities and equations,
exponential and logarithmic functions, vectors in space, complex numbers
and induction). The course tool, coursetool, builds,
checks and previews courses that teachers write in TOML.")
include(CPack)
