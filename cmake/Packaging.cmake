# The Debian package (cpack -G DEB in the build folder, or ./package.sh):
# the program, corvena-db, the library they share, their manual pages, the
# changelog of the releases and the copyright, a desktop entry under
# "Office" with the program's icon, the empty /etc/corvena for an
# administrator's Corvena.INI and CorvenaConta.INI, and dependencies on
# Debian's own Qt 6 and Firebird 3 packages. Installing changes nothing of
# the build tree: the programs there keep finding the library where they
# were built.

set(CORVENA_PACKAGE_PREFIX /usr)

# The library is the program's own, in a private folder that the
# executables reach through their run path: no other program links it, so
# it needs no ldconfig (CPack adds ldconfig to the maintainer scripts for a
# library in a folder straight under /usr/lib, such as /usr/lib/corvena).
# The run path names it from where the program is ($ORIGIN, so a copy
# installed elsewhere finds its own), then where the package puts it, for a
# system without /proc (a chroot), where $ORIGIN cannot be known.
if(CMAKE_LIBRARY_ARCHITECTURE)
    set(CORVENA_PRIVATE_LIBDIR lib/${CMAKE_LIBRARY_ARCHITECTURE}/corvena)
else()
    set(CORVENA_PRIVATE_LIBDIR lib/corvena)
endif()

# Two packages: corvena, the program (the component "corvena", which a plain
# `cmake --install` installs), and corvena-dbgsym, the debugging symbols of
# its programs and library (the component "dbgsym", installed only into its
# package).
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME corvena)
set_target_properties(corvena corvena-db PROPERTIES
    INSTALL_RPATH "$ORIGIN/../${CORVENA_PRIVATE_LIBDIR};${CORVENA_PACKAGE_PREFIX}/${CORVENA_PRIVATE_LIBDIR}")
install(TARGETS corvena corvena-db RUNTIME DESTINATION bin)
install(TARGETS corvena_lib LIBRARY DESTINATION ${CORVENA_PRIVATE_LIBDIR} NAMELINK_SKIP)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/corvena.desktop DESTINATION share/applications)
install(FILES ${CMAKE_SOURCE_DIR}/resources/corvena.svg DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_SOURCE_DIR}/resources/corvena.png DESTINATION share/icons/hicolor/256x256/apps)
install(CODE "set(CORVENA_ELF_FILES \"$<TARGET_FILE:corvena>;$<TARGET_FILE:corvena-db>;$<TARGET_FILE:corvena_lib>\")"
        COMPONENT dbgsym EXCLUDE_FROM_ALL)
install(SCRIPT ${CMAKE_SOURCE_DIR}/cmake/DebugSymbols.cmake COMPONENT dbgsym EXCLUDE_FROM_ALL)
# The folder only: what an administrator puts in it is the administrator's,
# and the package never writes, replaces or removes it.
install(DIRECTORY DESTINATION ${CORVENA_SYSCONFDIR})

# The manual pages and the changelog, compressed as Debian keeps them (gzip
# at its best, without the file's name and time, so a build gives the same
# bytes); the copyright as it is.
set(CORVENA_DOC_FILES)
foreach(arquivo corvena.1 corvena-db.1 changelog)
    set(copia ${CMAKE_BINARY_DIR}/packaging/${arquivo})
    add_custom_command(OUTPUT ${copia}.gz
        COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/packaging/${arquivo} ${copia}
        COMMAND gzip -9 -n -f ${copia}
        DEPENDS ${CMAKE_SOURCE_DIR}/packaging/${arquivo}
        VERBATIM)
    list(APPEND CORVENA_DOC_FILES ${copia}.gz)
endforeach()
add_custom_target(corvena_docs ALL DEPENDS ${CORVENA_DOC_FILES})
install(FILES ${CMAKE_BINARY_DIR}/packaging/corvena.1.gz ${CMAKE_BINARY_DIR}/packaging/corvena-db.1.gz
        DESTINATION share/man/man1)
install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz ${CMAKE_SOURCE_DIR}/packaging/copyright
        DESTINATION share/doc/corvena)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME corvena)
set(CPACK_PACKAGE_VENDOR "Corvena Sistemas")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# Each package's description: its summary, then lines of at most 80
# columns, as Debian's tools show them.
set(CPACK_DEBIAN_CORVENA_DESCRIPTION "Gestão do laticínio Zuzoro da Revuzovod\n\
Leite entregue pelos fornecedores, vales e folhas de pagamento; produção,\n\
estoque e compras; clientes, vendas, recebimentos, devoluções e cheques;\n\
livro caixa; usuários e menus por grupo; relatórios.\n\
\n\
Banco Firebird 3 embutido (um computador) ou num servidor (vários). Inclui\n\
corvena-db, para criar bancos, fazer cópias de segurança, restaurá-las e\n\
atualizá-los.")
set(CPACK_DEBIAN_DBGSYM_DESCRIPTION "Símbolos de depuração do Corvena\n\
Os símbolos de depuração de corvena, corvena-db e da biblioteca deles, que\n\
um depurador (gdb) acha pelo build id. Só para quem depura o programa.")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CORVENA_PACKAGE_PREFIX})
# Stripped in the package, their debugging symbols in the other; each
# package compressed as small as dpkg takes it.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL corvena dbgsym)
set(CPACK_DEBIAN_CORVENA_PACKAGE_NAME corvena)
set(CPACK_DEBIAN_DBGSYM_PACKAGE_NAME corvena-dbgsym)
set(CPACK_DEBIAN_DBGSYM_PACKAGE_SECTION debug)
set(CPACK_DEBIAN_DBGSYM_PACKAGE_DEPENDS "corvena (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_DBGSYM_PACKAGE_SHLIBDEPS OFF)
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
set(CPACK_DEBIAN_CORVENA_PACKAGE_DEPENDS "firebird3.0-server-core, qt6-qpa-plugins, qt6-translations-l10n, fonts-dejavu-core")
set(CPACK_DEBIAN_CORVENA_PACKAGE_SUGGESTS "firebird3.0-server")
include(CPack)
