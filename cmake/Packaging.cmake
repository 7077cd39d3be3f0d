# SPDX-License-Identifier: MIT
# Installed layout: the programs and the pricing libraries side by side in lib/orbrazidi (the client
# loads the libraries from its own folder), relative links in bin, help pages and cases in
# share/orbrazidi, and a desktop entry. `cpack -G DEB` in the build folder makes the Debian package.
include(GNUInstallDirs)
set(ORB_PRIVATE_DIR ${CMAKE_INSTALL_LIBDIR}/orbrazidi)
install(TARGETS orbrazidi orbmarket RUNTIME DESTINATION ${ORB_PRIVATE_DIR})
install(TARGETS orbop32 orbbdt LIBRARY DESTINATION ${ORB_PRIVATE_DIR})
foreach(program orbrazidi orbmarket)
    file(RELATIVE_PATH target /${CMAKE_INSTALL_BINDIR} /${ORB_PRIVATE_DIR}/${program})
    install(CODE "file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
        file(CREATE_LINK ${target} \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\" SYMBOLIC)")
endforeach()
install(DIRECTORY ${CMAKE_SOURCE_DIR}/help/ DESTINATION ${CMAKE_INSTALL_DATADIR}/orbrazidi/help)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/cases/ DESTINATION ${CMAKE_INSTALL_DATADIR}/orbrazidi/cases)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/orbrazidi.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/orbrazidi.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The help pages also sit beside the build's programs, in the same place relative to them.
add_custom_target(orbhelp ALL COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/help
                  ${CMAKE_BINARY_DIR}/share/orbrazidi/help)

set(CPACK_PACKAGE_NAME orbrazidi)
set(CPACK_PACKAGE_VENDOR "orbRazidi")
set(CPACK_PACKAGE_CONTACT "orbRazidi developers <orbrazidi@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Trader's client and reference server for classroom markets")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt loads its platform plugins at run time, so shlibdeps cannot see them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libreoffice-calc, xdg-utils")
include(CPack)
