# The Debian package (cpack -G DEB in the build folder, or ./package.sh):
# the program, corvena-db, the library they share (private, in
# /usr/lib/corvena), a desktop entry under "Office" with the program's icon,
# the empty /etc/corvena for an administrator's Corvena.INI and
# CorvenaConta.INI, and dependencies on Debian's own Qt 6 and Firebird 3
# packages. Installing changes nothing of the build tree: the programs there
# keep finding the library where they were built.

set(CORVENA_PRIVATE_LIBDIR lib/corvena)

set_target_properties(corvena corvena-db PROPERTIES INSTALL_RPATH "$ORIGIN/../${CORVENA_PRIVATE_LIBDIR}")
install(TARGETS corvena corvena-db RUNTIME DESTINATION bin)
install(TARGETS corvena_lib LIBRARY DESTINATION ${CORVENA_PRIVATE_LIBDIR} NAMELINK_SKIP)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/corvena.desktop DESTINATION share/applications)
install(FILES ${CMAKE_SOURCE_DIR}/resources/corvena.svg DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_SOURCE_DIR}/resources/corvena.png DESTINATION share/icons/hicolor/256x256/apps)
# The folder only: what an administrator puts in it is the administrator's,
# and the package never writes, replaces or removes it.
install(DIRECTORY DESTINATION ${CORVENA_SYSCONFDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME corvena)
set(CPACK_PACKAGE_VENDOR "Corvena Sistemas")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Gestão do laticínio Zuzoro da Revuzovod")
set(CPACK_PACKAGE_DESCRIPTION
    "Leite entregue pelos fornecedores, vales e folhas de pagamento; produção, estoque e compras; \
clientes, vendas, recebimentos, devoluções e cheques; livro caixa; usuários e menus por grupo; \
relatórios. Banco Firebird 3 embutido (um computador) ou num servidor (vários). \
Inclui corvena-db para criar bancos, fazer cópias de segurança e restaurá-las.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Corvena Sistemas <suporte@corvena.com.br>")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.corvena.com.br")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# the libraries the programs link (Qt 6 with Qt Charts, libfbclient2, ...)
# found by dpkg-shlibdeps; then what is loaded at run time: the embedded
# engine and Qt's platform plugins and its Portuguese translations
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR})
set(CPACK_DEBIAN_PACKAGE_DEPENDS "firebird3.0-server-core, qt6-qpa-plugins, qt6-translations-l10n, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "firebird3.0-server")
include(CPack)
