# A command's manual page is its --help, set by Debian's help2man, so that the two never
# disagree; compressed as Debian ships it and installed with the command.
#   corvane_add_manual_page_from_help(<command target> "<what it does, for NAME>")
find_program(CORVANE_HELP2MAN help2man REQUIRED)

function(corvane_add_manual_page_from_help command description)
    set(manual_page "${CMAKE_CURRENT_BINARY_DIR}/${command}.1")
    add_custom_command(OUTPUT "${manual_page}"
        COMMAND "${CORVANE_HELP2MAN}" --no-info --version-string "${PROJECT_VERSION}"
                --name "${description}" --output "${manual_page}" "$<TARGET_FILE:${command}>"
        DEPENDS ${command}
        VERBATIM)
    corvane_add_compressed_file(${command}-manual-page "${manual_page}" "${manual_page}.gz")
    install(FILES "${manual_page}.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
endfunction()
