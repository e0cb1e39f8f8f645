# The Debian package of everything installed: "cmake --build build --target package"
# writes zelvik-cashflow_<version>_<architecture>.deb into the build folder.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zelvik-cashflow)
set(CPACK_PACKAGE_VENDOR Korvanet)
set(CPACK_PACKAGE_CONTACT "Korvanet <support@korvanet.hu>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.korvanet.hu)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "cash-flow planner for projects on a shared PostgreSQL database")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Zelvik CashFlow plans and follows the cash flow of a company's projects on
the PostgreSQL database of its commercial and invoicing system, shared by
every workstation: a day-by-day calendar of planned, expected and actual
incomes and payables, a project register with turnover figures, partners,
employees, attached files, printed reports and exports. Its windows are in
Hungarian.")
# The libraries the program links come from dpkg-shlibdeps; these are what it loads or
# starts by name: Qt's Hungarian texts, the desktop's file opener, the "Arial" of its
# windows, and SANE's scanner drivers.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n, xdg-utils, fonts-liberation, libsane1")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "postgresql-client, libreoffice-calc")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_LIST_DIR}/conffiles)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
