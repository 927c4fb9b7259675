# Manual pages, compressed as Debian ships them and installed with their commands.
#   corvane_install_manual_page(<target> <page.1>)    a page written by hand
#   corvane_add_manual_page_from_help(<command target> "<what it does, for NAME>")
#     a command's page made from its --help by Debian's help2man, so that the two never
#     disagree
find_program(CORVANE_HELP2MAN help2man REQUIRED)

function(corvane_install_manual_page target page)
    get_filename_component(name "${page}" NAME)
    set(compressed "${CMAKE_CURRENT_BINARY_DIR}/${name}.gz")
    corvane_add_compressed_file(${target} "${page}" "${compressed}")
    install(FILES "${compressed}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
endfunction()

function(corvane_add_manual_page_from_help command description)
    set(manual_page "${CMAKE_CURRENT_BINARY_DIR}/${command}.1")
    add_custom_command(OUTPUT "${manual_page}"
        COMMAND "${CORVANE_HELP2MAN}" --no-info --version-string "${PROJECT_VERSION}"
                --name "${description}" --output "${manual_page}" "$<TARGET_FILE:${command}>"
        DEPENDS ${command}
        VERBATIM)
    corvane_install_manual_page(${command}-manual-page "${manual_page}")
endfunction()
