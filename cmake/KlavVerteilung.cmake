# The installed tree (cmake --install) and the distribution made from it (CPack):
#   bin/                 klav, klavtool with klavtool-play and klavtool-render (and install,
#                        in the archive only)
#   share/klavaro/       programDir: every run-time file of resources/ (help, symbol
#                        files, kv_musix.sty, pictures) and the handbook
#   share/applications, share/mime/packages, share/desktop-directories (not in the
#                        archives), share/icons
# The programs find share/klavaro beside their bin (common/verzeichnisse).
#
# Archives the installer unpacks (component = archive):
#   klav26.zip    programm and installprogramm: the installed tree
#   kv_musix.zip  musixtex   a TEXMF tree with tex/latex/klavaro/kv_musix.sty
#   kv_tdoc.zip   doku       the handbook and the sample pieces (share/doc/klavaro)
# and one Debian package of the tree under /usr.

set(KLAV_HANDBUCH ${CMAKE_BINARY_DIR}/handbuch/handbuch.html)
add_custom_command(OUTPUT ${KLAV_HANDBUCH}
    COMMAND klavdateien handbuch ${KLAV_RESOURCES_DIR}/klav.hlp ${KLAV_HANDBUCH}
    DEPENDS klavdateien ${KLAV_RESOURCES_DIR}/klav.hlp
    COMMENT "Handbuch")
add_custom_target(klav_handbuch ALL DEPENDS ${KLAV_HANDBUCH})

install(TARGETS klav klavtool klavtool-play klavtool-render RUNTIME DESTINATION bin COMPONENT programm)
# The installer goes with the archives only: on a PATH its name would stand for
# coreutils' install, which builds and packages call.
install(PROGRAMS $<TARGET_FILE:klavinstall> DESTINATION bin RENAME install
    COMPONENT installprogramm EXCLUDE_FROM_ALL)
# Whatever resources/ holds is program data, except the inputs of the build itself, so
# new files there (symbol files, pictures) are installed without a rule of their own.
install(DIRECTORY ${KLAV_RESOURCES_DIR}/ DESTINATION share/klavaro COMPONENT programm
    PATTERN "*.inc" EXCLUDE PATTERN "*.qrc" EXCLUDE PATTERN "CMakeLists.txt" EXCLUDE
    PATTERN "*.cpp" EXCLUDE PATTERN "*.h" EXCLUDE PATTERN "*.py" EXCLUDE PATTERN "*.sh" EXCLUDE
    PATTERN "generator" EXCLUDE)
install(FILES ${KLAV_HANDBUCH} DESTINATION share/klavaro COMPONENT programm)
# The music font the graphical editor draws its symbols from, with its licence (SIL Open
# Font License 1.1, which lets it travel unchanged with the program).
install(FILES ${KLAV_MUSIKSCHRIFT} DESTINATION share/klavaro COMPONENT programm)
if(EXISTS /usr/share/doc/lilypond-fonts/copyright)
    install(FILES /usr/share/doc/lilypond-fonts/copyright DESTINATION share/klavaro
        RENAME emmentaler-LIZENZ.txt COMPONENT programm)
endif()
# The desktop entries name the programs where this installation puts them; the archives
# leave them out (the installer writes the user's own).
install(CODE "execute_process(COMMAND \"$<TARGET_FILE:klavdateien>\" desktop
        \"\${CMAKE_INSTALL_PREFIX}\" \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\"
        RESULT_VARIABLE rc)
    if(rc)
        message(FATAL_ERROR \"klavdateien desktop: \${rc}\")
    endif()" COMPONENT desktop)
install(FILES ${KLAV_RESOURCES_DIR}/icons/100.png DESTINATION share/icons/hicolor/48x48/apps
    RENAME klavaro.png COMPONENT programm)

install(FILES ${KLAV_RESOURCES_DIR}/kv_musix.sty DESTINATION tex/latex/klavaro
    COMPONENT musixtex EXCLUDE_FROM_ALL)
install(FILES ${KLAV_HANDBUCH} DESTINATION share/doc/klavaro
    COMPONENT doku EXCLUDE_FROM_ALL)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/beispiele/ DESTINATION share/doc/klavaro/beispiele
    COMPONENT doku EXCLUDE_FROM_ALL)

set(CPACK_PACKAGE_NAME klavaro)
set(CPACK_PACKAGE_VENDOR Klavaro)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Klavaro <klavaro@klavaro.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Notensatzprogramm mit MusiXTeX- und MIDI-Ausgabe")
set(CPACK_PACKAGE_HOMEPAGE_URL ${KLAV_HOMEPAGE})
set(CPACK_GENERATOR ZIP DEB)
set(CPACK_COMPONENTS_ALL programm installprogramm musixtex doku)
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_ARCHIVE_KLAV26_FILE_NAME klav26)
set(CPACK_ARCHIVE_MUSIXTEX_FILE_NAME kv_musix)
set(CPACK_ARCHIVE_DOKU_FILE_NAME kv_tdoc)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libc6, libstdc++6, libqt6core6, libqt6gui6, libqt6widgets6, libsqlite3-0, libfluidsynth3, libasound2, libzip4, libpugixml1v5, texlive-music, texlive-latex-base, texlive-fonts-recommended, timgm6mb-soundfont | fluid-soundfont-gm")
# The package holds the tree alone, under /usr.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/KlavCPackGenerator.cmake)
include(CPack)
cpack_add_component(programm GROUP klav26)
cpack_add_component(installprogramm GROUP klav26)
cpack_add_component(musixtex)
cpack_add_component(doku)
cpack_add_component(desktop)
