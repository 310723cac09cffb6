# Installs the debugging symbols of the programs and their library, as
# built (unstripped), where a debugger looks for them by build id:
# /usr/lib/debug/.build-id/xx/yyyy.debug. The package's own copies are
# stripped; their build ids are the same.
#
# Run by `cmake --install` for the component "dbgsym" (the package
# corvena-dbgsym), with CORVENA_ELF_FILES the files, set just before.

set(raiz "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
foreach(elf IN LISTS CORVENA_ELF_FILES)
    execute_process(COMMAND readelf -n ${elf} OUTPUT_VARIABLE notas COMMAND_ERROR_IS_FATAL ANY)
    if(NOT notas MATCHES "Build ID: ([0-9a-f][0-9a-f])([0-9a-f]+)")
        message(FATAL_ERROR "${elf} has no build id")
    endif()
    set(pasta "${raiz}/lib/debug/.build-id/${CMAKE_MATCH_1}")
    set(simbolos "${pasta}/${CMAKE_MATCH_2}.debug")
    message(STATUS "Installing: ${simbolos}")
    file(MAKE_DIRECTORY ${pasta})
    execute_process(COMMAND objcopy --only-keep-debug --compress-debug-sections ${elf} ${simbolos}
                    COMMAND_ERROR_IS_FATAL ANY)
    file(CHMOD ${simbolos} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endforeach()

# its copyright and changelog are the program's, as Debian's own -dbgsym
# packages have them
file(MAKE_DIRECTORY "${raiz}/share/doc")
file(CREATE_LINK corvena "${raiz}/share/doc/corvena-dbgsym" SYMBOLIC)
