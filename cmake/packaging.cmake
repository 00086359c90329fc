# Installation under a prefix (bin/, share/tavolex/, desktop entry, icon, man
# pages) and the Debian package built from it with "cpack -G DEB".
include(GNUInstallDirs)

install(TARGETS tavolex tavolex-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/runtime/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tavolex)
install(FILES ${CMAKE_SOURCE_DIR}/examples/karlsruhe-hbf.csv DESTINATION ${CMAKE_INSTALL_DATADIR}/tavolex/examples)
install(FILES ${CMAKE_SOURCE_DIR}/resources/desktop/tavolex.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# Software centres list the program by its AppStream metainfo.
install(FILES ${CMAKE_SOURCE_DIR}/resources/desktop/de.tavolex.Tavolex.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/resources/desktop/tavolex.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# Debian wants man pages and the changelog compressed, reproducibly (-n).
find_program(GZIP_PROGRAM gzip REQUIRED)
set(packaging_dir ${CMAKE_BINARY_DIR}/packaging)
set(compressed_docs)
function(tavolex_gzip source output)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${packaging_dir}
    COMMAND ${GZIP_PROGRAM} -9n -c ${source} > ${output}
    DEPENDS ${source} VERBATIM)
  set(compressed_docs ${compressed_docs} ${output} PARENT_SCOPE)
endfunction()
foreach(page tavolex tavolex-cli)
  tavolex_gzip(${CMAKE_SOURCE_DIR}/resources/man/${page}.1 ${packaging_dir}/${page}.1.gz)
  tavolex_gzip(${CMAKE_SOURCE_DIR}/resources/man/de/${page}.1 ${packaging_dir}/de-${page}.1.gz)
  install(FILES ${packaging_dir}/${page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${packaging_dir}/de-${page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/de/man1 RENAME ${page}.1.gz)
endforeach()
tavolex_gzip(${CMAKE_SOURCE_DIR}/resources/debian/changelog ${packaging_dir}/changelog.gz)
add_custom_target(packaging_docs ALL DEPENDS ${compressed_docs})
install(FILES ${packaging_dir}/changelog.gz ${CMAKE_SOURCE_DIR}/resources/debian/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tavolex)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavolex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Tavolex maintainers <maintainers@tavolex.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "carriage-position posters for railway platforms")
# CPack puts the summary in front as the synopsis line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Tavolex imports timetable and formation exports, distributes the\n\
trains over platform tracks in an editable grid, saves the work as an XML\n\
transfer file and prints the posters, also as PDF with an advertising\n\
banner. The command-line front end tavolex-cli runs the same core for batch\n\
work.")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Run as programs (Ghostscript, pdftops), loaded at run time (the SVG icon
# engine) or only named (fonts, icons, translations, Ghostscript's CMYK
# profile that the print shop PDF embeds): dpkg-shlibdeps cannot see these.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "ghostscript, libgs-common, poppler-utils, libqt6svg6, fonts-liberation2, fonts-dejavu-core, fonts-roboto-unhinted, breeze-icon-theme, qt6-translations-l10n")
include(CPack)
