# The desktop package: `make package` (or `cpack -G DEB` in a build folder) makes
# venue_<version>_<arch>.deb from what `cmake --install` lays out under /usr, less the bundled
# font (the package depends on Debian's instead), plus what a Debian package carries: the
# copyright, the changelog and the manual page. `make deb` at the top builds it from the release
# build and checks it with lintian.
set(VENUE_PACKAGING ${CMAKE_SOURCE_DIR}/packaging)

# Compressed as Debian wants them: no name or time in the gzip header, so builds are repeatable.
set(VENUE_DOC_GZ ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
set(VENUE_MAN_GZ ${CMAKE_BINARY_DIR}/packaging/venue.6.gz)
add_custom_command(OUTPUT ${VENUE_DOC_GZ}
                   COMMAND gzip -9n -c ${VENUE_PACKAGING}/changelog > ${VENUE_DOC_GZ}
                   DEPENDS ${VENUE_PACKAGING}/changelog VERBATIM)
add_custom_command(OUTPUT ${VENUE_MAN_GZ}
                   COMMAND gzip -9n -c ${VENUE_PACKAGING}/venue.6 > ${VENUE_MAN_GZ}
                   DEPENDS ${VENUE_PACKAGING}/venue.6 VERBATIM)
add_custom_target(venue_package_docs ALL DEPENDS ${VENUE_DOC_GZ} ${VENUE_MAN_GZ})
install(FILES ${VENUE_PACKAGING}/copyright ${VENUE_DOC_GZ}
        DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT game)
install(FILES ${VENUE_MAN_GZ} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT game)
install(DIRECTORY ${VENUE_PACKAGING}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons
        COMPONENT game)

set(CPACK_PACKAGE_NAME venue)
set(CPACK_PACKAGE_VENDOR "Venue developers")
set(CPACK_PACKAGE_CONTACT "Venue developers <venue-developers@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "wedding venue management game")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
# One package of the game's component: the bundled font stays out of it.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL game)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
# The lines under the summary (CPack indents them).
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Walk the venue, collect the money the guests leave, and pay it into the
pay spots to open tables, chairs, decorations and assistants. Carry chairs
to the wedding table, start the weddings, and let each one pay for the
next upgrade. Progress is saved as you play.")
include(CPack)
