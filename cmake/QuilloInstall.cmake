# How the game installs, laid out as Debian's games are, and how it is packaged.
#
#   PREFIX/games/quillo, quillo-levels                   the game and its level checker
#   PREFIX/bin/quillo-bundle                             the content tools and servers
#   PREFIX/share/quillo/                                 the read-only content (the game finds it
#                                                        from its own folder: ../share/quillo)
#   PREFIX/share/quillo/java/                            the Java host of `--host jni`
#   PREFIX/share/applications, metainfo, icons/hicolor   the desktop entry, AppStream file, icons
#   PREFIX/share/man/man1, man6                          a page for the game and for each tool
#   PREFIX/share/doc/quillo/                             copyright and changelog
#
# Each executable adds itself with quillo_install_program(TARGET MANPAGE); `scripts/package.sh`
# builds the Debian package with CPack, whose runtime dependencies dpkg-shlibdeps computes.
include(GNUInstallDirs)

set(QUILLO_APP_ID "io.quillo.Quillo")
set(QUILLO_DIST_DIR "${CMAKE_SOURCE_DIR}/dist")
set(QUILLO_GEN_DIR "${CMAKE_BINARY_DIR}/dist")

# A man page gzipped at build time (Debian ships them compressed), installed in its section.
function(quillo_install_man page)
  get_filename_component(name "${page}" NAME)
  string(REGEX REPLACE ".*\\.([0-9])$" "\\1" section "${name}")
  configure_file("${QUILLO_DIST_DIR}/man/${page}" "${QUILLO_GEN_DIR}/man/${name}" @ONLY)
  add_custom_command(OUTPUT "${QUILLO_GEN_DIR}/man/${name}.gz"
    COMMAND gzip -9nf -k "${QUILLO_GEN_DIR}/man/${name}"
    DEPENDS "${QUILLO_GEN_DIR}/man/${name}" VERBATIM)
  add_custom_target(man_${name} ALL DEPENDS "${QUILLO_GEN_DIR}/man/${name}.gz")
  install(FILES "${QUILLO_GEN_DIR}/man/${name}.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man${section}")
endfunction()

# An executable with its man page (dist/man/PAGE): pages of section 6 belong to games, which
# Debian keeps in games/; every other program goes to bin/.
function(quillo_install_program target page)
  if(page MATCHES "\\.6$")
    set(destination "games")
  else()
    set(destination "${CMAKE_INSTALL_BINDIR}")
  endif()
  install(TARGETS ${target} RUNTIME DESTINATION "${destination}")
  quillo_install_man(${page})
endfunction()

quillo_install_program(quillo quillo.6)
quillo_install_program(quillo-levels quillo-levels.6)
quillo_install_program(quillo-bundle quillo-bundle.1)
quillo_install_program(quillo-rankd quillo-rankd.1)

# Content: everything the game reads at run time. Bundles/ holds the sources of the archives,
# which are built into the packaged folder; it is not needed to play.
install(DIRECTORY "${CMAKE_SOURCE_DIR}/content/" DESTINATION "${CMAKE_INSTALL_DATADIR}/quillo"
  PATTERN "Bundles" EXCLUDE PATTERN "ServerBundles" EXCLUDE)

# The Java host's jar, where the game looks for it in its content root before the build's.
install(FILES "${QUILLO_JAVA_HOST_JAR}" DESTINATION "${CMAKE_INSTALL_DATADIR}/quillo/java")

configure_file("${QUILLO_DIST_DIR}/linux/${QUILLO_APP_ID}.metainfo.xml"
  "${QUILLO_GEN_DIR}/${QUILLO_APP_ID}.metainfo.xml" @ONLY)
install(FILES "${QUILLO_DIST_DIR}/linux/${QUILLO_APP_ID}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${QUILLO_GEN_DIR}/${QUILLO_APP_ID}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(DIRECTORY "${QUILLO_DIST_DIR}/linux/icons/" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons")

add_custom_command(OUTPUT "${QUILLO_GEN_DIR}/changelog.gz"
  COMMAND gzip -9n -c "${QUILLO_DIST_DIR}/debian/changelog" > "${QUILLO_GEN_DIR}/changelog.gz"
  DEPENDS "${QUILLO_DIST_DIR}/debian/changelog" VERBATIM)
add_custom_target(dist_changelog ALL DEPENDS "${QUILLO_GEN_DIR}/changelog.gz")
install(FILES "${QUILLO_DIST_DIR}/debian/copyright" "${QUILLO_GEN_DIR}/changelog.gz"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/quillo")

# The Debian package (scripts/package.sh): quillo_<version>_<arch>.deb.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "quillo")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "The Quillo developers")
set(CPACK_PACKAGE_CONTACT "The Quillo developers <team@quillo.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "casual physics puzzle game with a spinning saw and balloons")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Pull the spinning saw back like a slingshot, watch the dotted
curve that shows its flight, let go, and pop as many balloons as you
can: one, two or three stars per level. Walls, wind and velocity
zones steer the saw; coins from finished levels buy balloon skins.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The GL loader, SDL, libcurl, the audio and archive libraries and the fonts are opened at run
# time, so dpkg-shlibdeps cannot see them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-wqy-microhei, fonts-dejavu-core, libgl1, libsdl2-2.0-0, libcurl4, libopenal1, libsndfile1, libzip4, libssl3")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://quillo.invalid/")
include(CPack)
