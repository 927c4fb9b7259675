# Compresses a file as Debian ships manual pages and changelogs: gzip at its best, no name
# or time stamp inside, so that the same input always makes the same bytes.
#   corvane_add_compressed_file(<target> <input> <output.gz>)
# <target> is built by default; install <output.gz> from where it is.
find_program(CORVANE_GZIP gzip REQUIRED)

function(corvane_add_compressed_file target input output)
    get_filename_component(input "${input}" ABSOLUTE)
    add_custom_command(OUTPUT "${output}"
        COMMAND "${CORVANE_GZIP}" --best --no-name --stdout "${input}" > "${output}"
        DEPENDS "${input}")
    add_custom_target(${target} ALL DEPENDS "${output}")
endfunction()
