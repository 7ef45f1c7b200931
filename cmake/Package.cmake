# The Debian package: the program folder's read-only parts in /usr/lib/quorvane,
# and a launcher that gives each user a program folder of their own (~/Quorvane),
# since the program keeps every file next to its executable.

set(QUORVANE_APP_ID it.quorvane.Quorvane)
set(QUORVANE_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)
set(QUORVANE_LIB_DESTINATION lib/quorvane)

install(TARGETS quorvane RUNTIME DESTINATION ${QUORVANE_LIB_DESTINATION})
# Written into the build's program folder by tools/ (password file, guide).
install(FILES ${QUORVANE_PROGRAM_DIR}/unins000.dll ${QUORVANE_PROGRAM_DIR}/Guida.pdf
        DESTINATION ${QUORVANE_LIB_DESTINATION})
install(PROGRAMS ${QUORVANE_PACKAGING_DIR}/quorvane.sh DESTINATION bin RENAME quorvane)
install(FILES ${QUORVANE_PACKAGING_DIR}/${QUORVANE_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${QUORVANE_PACKAGING_DIR}/${QUORVANE_APP_ID}.svg DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${QUORVANE_PACKAGING_DIR}/${QUORVANE_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES ${QUORVANE_PACKAGING_DIR}/copyright DESTINATION share/doc/quorvane)
install(FILES ${QUORVANE_PACKAGING_DIR}/lintian-overrides DESTINATION share/lintian/overrides RENAME quorvane)

# Debian wants these compressed at the highest level and without a time stamp,
# so that the same sources give the same package.
set(QUORVANE_PACKAGING_BINARY_DIR ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${QUORVANE_PACKAGING_BINARY_DIR})
foreach(page IN ITEMS changelog quorvane.1)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${QUORVANE_PACKAGING_DIR}/${page})
    execute_process(COMMAND gzip -9nc ${QUORVANE_PACKAGING_DIR}/${page}
                    OUTPUT_FILE ${QUORVANE_PACKAGING_BINARY_DIR}/${page}.gz
                    RESULT_VARIABLE gzip_result)
    if(NOT gzip_result EQUAL 0)
        message(FATAL_ERROR "gzip of packaging/${page} failed")
    endif()
endforeach()
install(FILES ${QUORVANE_PACKAGING_BINARY_DIR}/changelog.gz DESTINATION share/doc/quorvane
        RENAME changelog.Debian.gz)
install(FILES ${QUORVANE_PACKAGING_BINARY_DIR}/quorvane.1.gz DESTINATION share/man/man1)

# A package whose changelog names another version would mislead whoever reads it.
set(QUORVANE_DEB_RELEASE 1)
file(STRINGS ${QUORVANE_PACKAGING_DIR}/changelog changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^quorvane \\(${PROJECT_VERSION}-${QUORVANE_DEB_RELEASE}\\) ")
    message(WARNING "packaging/changelog does not start with version ${PROJECT_VERSION}-${QUORVANE_DEB_RELEASE}")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Quorvane Software")
set(CPACK_PACKAGE_CONTACT "Quorvane Software <info@quorvane.it>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "ricevute generiche di pagamento, pagatori e riepilogo incassi")
set(CPACK_PACKAGE_DESCRIPTION
"Quorvane emette ricevute generiche di pagamento (A4, in due copie, con
l'importo in cifre e in lettere, archivi annuali a numerazione
progressiva), tiene la rubrica dei pagatori, riepiloga gli incassi di un
periodo, stampa, mostra l'anteprima, scrive PDF ed esporta gli archivi in
un foglio di calcolo.

Ogni utente ha una cartella del programma tutta sua, ~/Quorvane, creata al
primo avvio: copiarla è un backup completo.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_PACKAGE_RELEASE ${QUORVANE_DEB_RELEASE})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.quorvane.it)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Read at run time, not linked: the fonts of the layouts and Qt's Italian texts.
# libcups2 and libzip4 are opened when printing or making a backup, so the
# shared-library scan cannot see them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcups2, libzip4, fonts-liberation, fonts-dejavu-core, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
