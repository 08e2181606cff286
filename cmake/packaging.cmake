# What a desktop installation holds beside the two programs (installed by their own folders): the
# desktop entry, the AppStream metainfo, the icons, the manual pages, the bash completion and the
# licence, in the XDG and FHS places; and the Debian package CPack makes of it all.
include(GNUInstallDirs)

set(TALLYRATE_APP_ID com.corvane.TallyrateRova)
set(data_dir ${CMAKE_SOURCE_DIR}/data)

install(FILES ${data_dir}/desktop/${TALLYRATE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${data_dir}/desktop/${TALLYRATE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${data_dir}/icons/${TALLYRATE_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 24 32 48 64 128 256)
    install(FILES ${data_dir}/icons/${TALLYRATE_APP_ID}-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${TALLYRATE_APP_ID}.png)
endforeach()
install(FILES ${data_dir}/completions/tallyrate-cli DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tallyrate)

# The manual pages, written at build time from the programs' own help texts (and compressed, as Debian
# installs them).
set(man_dir ${CMAKE_BINARY_DIR}/man)
add_custom_command(OUTPUT ${man_dir}/tallyrate.1 ${man_dir}/tallyrate.1.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${man_dir}
    COMMAND ${CMAKE_COMMAND} -E env DISPLAY= QT_QPA_PLATFORM=offscreen
            ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:tallyrate> -DTEMPLATE=${data_dir}/man/tallyrate.1.in
            -DOUTPUT=${man_dir}/tallyrate.1 -DVERSION=${PROJECT_VERSION} -P ${CMAKE_SOURCE_DIR}/cmake/manpage.cmake
    COMMAND gzip -9nf -k ${man_dir}/tallyrate.1
    DEPENDS tallyrate ${data_dir}/man/tallyrate.1.in ${CMAKE_SOURCE_DIR}/cmake/manpage.cmake
    COMMENT "Writing the manual page tallyrate(1)" VERBATIM)
add_custom_command(OUTPUT ${man_dir}/tallyrate-cli.1 ${man_dir}/tallyrate-cli.1.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${man_dir}
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:tallyrate-cli> -DTEMPLATE=${data_dir}/man/tallyrate-cli.1.in
            -DOUTPUT=${man_dir}/tallyrate-cli.1 -DVERSION=${PROJECT_VERSION} "-DCOMMANDS=solve;amortize;summary;list;prefs;export;import;show;report;compare"
            -P ${CMAKE_SOURCE_DIR}/cmake/manpage.cmake
    COMMAND gzip -9nf -k ${man_dir}/tallyrate-cli.1
    DEPENDS tallyrate-cli ${data_dir}/man/tallyrate-cli.1.in ${CMAKE_SOURCE_DIR}/cmake/manpage.cmake
    COMMENT "Writing the manual page tallyrate-cli(1)" VERBATIM)
add_custom_target(manpages ALL DEPENDS ${man_dir}/tallyrate.1 ${man_dir}/tallyrate-cli.1)
install(FILES ${man_dir}/tallyrate.1.gz ${man_dir}/tallyrate-cli.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The Debian package: `cpack -G DEB` in the build folder (scripts/package.sh).
set(CPACK_PACKAGE_NAME tallyrate)
set(CPACK_PACKAGE_VENDOR "Corvane")
set(CPACK_PACKAGE_CONTACT "Corvane <support@corvane.com>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "loan and mortgage calculator")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://www.corvane.com/tallyrate/")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Liberation Serif lays reports out as designed; the help manual opens in the desktop's browser; Qt's
# Wayland plugin lets the window run natively on a Wayland desktop.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2, xdg-utils, qt6-wayland")
# The long description; CPack puts the summary above it and indents it as Debian wants.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Tallyrate Rova keeps your saved loan scenarios and solves any one of sales price, amount down, rate, \
length, payment or balloon from the others. It adds property tax, insurance and PMI to the payment and \
estimates closing costs. Its data files are shared with a handheld loan calculator's synchronisation tools. \
tallyrate-cli offers the same calculations on the command line.")
include(CPack)
