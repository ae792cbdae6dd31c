# What `cmake --install` puts in place, and the Debian package made of
# exactly that (`make deb`). Everything here but the two programs is built
# from the files beside this one.

set(KORVANE_APP_ID io.github.korvane.Korvane)
set(KORVANE_DATA_OUT ${CMAKE_BINARY_DIR}/data)
set(KORVANE_ICON_SIZES 16 24 32 48 64 128 256)
set(KORVANE_MAINTAINER "The Korvane developers <korvane@users.noreply.github.com>"
    CACHE STRING "The Debian package's maintainer, as a name and an address")
file(MAKE_DIRECTORY ${KORVANE_DATA_OUT})

# The icons drawn by the window icon's own code, and the AppStream
# screenshot: the Alice 90's built-in monitor listing its commands, taken by
# korvane-cli with no ROM image of anyone's, each pixel doubled.
add_executable(korvane-pictures data/render_pictures.cpp src/ui/app_icon.cpp)
target_include_directories(korvane-pictures PRIVATE src)
target_link_libraries(korvane-pictures PRIVATE Qt6::Gui)

set(KORVANE_ICON_FILES "")
foreach(size ${KORVANE_ICON_SIZES})
  list(APPEND KORVANE_ICON_FILES ${KORVANE_DATA_OUT}/icons/${size}x${size}/apps/${KORVANE_APP_ID}.png)
endforeach()
add_custom_command(OUTPUT ${KORVANE_ICON_FILES}
  COMMAND korvane-pictures icons ${KORVANE_DATA_OUT}/icons ${KORVANE_ICON_SIZES}
  DEPENDS korvane-pictures
  COMMENT "Drawing the icons")

set(KORVANE_SCREENSHOT_HOME ${KORVANE_DATA_OUT}/screenshot-home)
file(WRITE ${KORVANE_DATA_OUT}/screenshot-keys.txt "H\r")
add_custom_command(OUTPUT ${KORVANE_DATA_OUT}/screenshot.png
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KORVANE_SCREENSHOT_HOME}/no-rom
  COMMAND korvane-cli run --home ${KORVANE_SCREENSHOT_HOME} --rom-dir ${KORVANE_SCREENSHOT_HOME}/no-rom
          --machine 3 --frames 60 --type-file ${KORVANE_DATA_OUT}/screenshot-keys.txt --frames 40
          --screenshot ${KORVANE_DATA_OUT}/screenshot.bmp
  COMMAND korvane-pictures png ${KORVANE_DATA_OUT}/screenshot.bmp ${KORVANE_DATA_OUT}/screenshot.png 2
  DEPENDS korvane-cli korvane-pictures
  COMMENT "Taking the screenshot")

# The texts that carry the version.
string(TIMESTAMP KORVANE_MAN_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP KORVANE_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(data/${KORVANE_APP_ID}.metainfo.xml.in ${KORVANE_DATA_OUT}/${KORVANE_APP_ID}.metainfo.xml @ONLY)
configure_file(data/changelog.in ${KORVANE_DATA_OUT}/changelog @ONLY)
set(KORVANE_MAN_PAGES korvane.1 korvane-cli.1)
set(KORVANE_COMPRESSED ${KORVANE_DATA_OUT}/changelog.gz)
foreach(page ${KORVANE_MAN_PAGES})
  configure_file(data/man/${page}.in ${KORVANE_DATA_OUT}/man/${page} @ONLY)
  list(APPEND KORVANE_COMPRESSED ${KORVANE_DATA_OUT}/man/${page}.gz)
endforeach()
# Debian keeps manual pages and changelogs compressed; -n leaves the time
# out, so the same text gives the same file.
foreach(compressed ${KORVANE_COMPRESSED})
  string(REGEX REPLACE "\\.gz$" "" plain ${compressed})
  add_custom_command(OUTPUT ${compressed}
    COMMAND gzip -9nkf ${plain}
    DEPENDS ${plain})
endforeach()

add_custom_target(korvane-install-data ALL
  DEPENDS ${KORVANE_ICON_FILES} ${KORVANE_DATA_OUT}/screenshot.png ${KORVANE_COMPRESSED})

# --- The installed files ---------------------------------------------------------

install(TARGETS korvane korvane-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES data/${KORVANE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${KORVANE_DATA_OUT}/${KORVANE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES data/${KORVANE_APP_ID}.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
foreach(size ${KORVANE_ICON_SIZES})
  install(FILES ${KORVANE_DATA_OUT}/icons/${size}x${size}/apps/${KORVANE_APP_ID}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES data/${KORVANE_APP_ID}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(page ${KORVANE_MAN_PAGES})
  install(FILES ${KORVANE_DATA_OUT}/man/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
# The shared ROM folder, with a note saying what belongs in it.
install(FILES data/rom-folder-readme.txt DESTINATION ${CMAKE_INSTALL_DATADIR}/korvane/rom RENAME README)
install(FILES data/copyright ${KORVANE_DATA_OUT}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/korvane)

# --- The Debian package (make deb) ----------------------------------------------

# Its description is the README's first paragraph under a one-line summary,
# wrapped again within 79 columns: a line of a description may not start
# with a dot, so a word such as ".c10," stays with the word before it.
file(READ ${CMAKE_SOURCE_DIR}/README.md KORVANE_README)
string(REGEX MATCH "# Korvane\n\n([^\n]+(\n[^\n]+)*)" KORVANE_README_FIRST "${KORVANE_README}")
string(REPLACE "`" "" KORVANE_README_FIRST "${CMAKE_MATCH_1}")
string(REPLACE "\n" " " KORVANE_README_FIRST "${KORVANE_README_FIRST}")
string(REPLACE " ." "<glue>." KORVANE_README_FIRST "${KORVANE_README_FIRST}")
string(REPLACE " " ";" KORVANE_README_WORDS "${KORVANE_README_FIRST}")
set(KORVANE_README_FIRST "")
set(line "")
foreach(word ${KORVANE_README_WORDS})
  string(REPLACE "<glue>" " " word "${word}")
  string(LENGTH "${line} ${word}" length)
  if(line STREQUAL "")
    set(line "${word}")
  elseif(length GREATER 79)
    string(APPEND KORVANE_README_FIRST "${line}\n")
    set(line "${word}")
  else()
    string(APPEND line " ${word}")
  endif()
endforeach()
string(APPEND KORVANE_README_FIRST "${line}")

# lintian (tests/install/check_package.sh) finds no error and no warning in
# it. Of its informational tags, hardening-no-bindnow and
# hardening-no-fortify-functions come from CMake's Release flags, which the
# measured performance was taken with, and the spelling-error-in-binary ones
# are the French texts.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Korvane developers")
set(CPACK_PACKAGE_CONTACT "${KORVANE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "emulator of the Tandy MC-10 and the Matra-Hachette Alice computers")
set(CPACK_PACKAGE_DESCRIPTION "${KORVANE_README_FIRST}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KORVANE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION otherosfs)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://korvane.github.io/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own texts (file dialogs, box buttons) in French.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
