# The artwork of each deliverable is kept as SVG and rendered to PNG by the build, so a
# caption changes in a text editor; the house typeface comes from Debian's fonts-opendin.
find_program(CORVANE_RSVG_CONVERT rsvg-convert REQUIRED)
find_file(CORVANE_HOUSE_FONT OSP-DIN.ttf
    PATHS /usr/share/fonts/truetype/opendin
    NO_DEFAULT_PATH REQUIRED)
# The signs the house face lacks come from DejaVu Sans, added by Debian's fonttools
# (tools/fonts/complete-house-face.py): Debian's own Python, where fonttools is.
find_file(CORVANE_SIGN_FONT DejaVuSans.ttf
    PATHS /usr/share/fonts/truetype/dejavu
    NO_DEFAULT_PATH REQUIRED)
find_program(CORVANE_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)

# Renders `SOURCE_FOLDER/<picture>.svg` for every PICTURES entry and embeds the PNGs and
# the house typeface in a static library `target` (namespace BinaryData). A picture
# "head-top" becomes BinaryData::head_top_png, the font BinaryData::HouseTypeface_ttf.
function(corvane_add_artwork target)
    cmake_parse_arguments(ARG "" "SOURCE_FOLDER" "PICTURES" ${ARGN})

    set(folder "${CMAKE_CURRENT_BINARY_DIR}/${target}")
    file(MAKE_DIRECTORY "${folder}")
    set(files "")
    foreach(picture ${ARG_PICTURES})
        string(REPLACE "-" "_" name "${picture}")
        set(svg "${ARG_SOURCE_FOLDER}/${picture}.svg")
        set(png "${folder}/${name}.png")
        add_custom_command(OUTPUT "${png}"
            COMMAND "${CORVANE_RSVG_CONVERT}" --format png --output "${png}" "${svg}"
            DEPENDS "${svg}"
            VERBATIM)
        list(APPEND files "${png}")
    endforeach()

    set(font "${folder}/HouseTypeface.ttf")
    set(completer "${PROJECT_SOURCE_DIR}/tools/fonts/complete-house-face.py")
    add_custom_command(OUTPUT "${font}"
        COMMAND "${CORVANE_SYSTEM_PYTHON}" "${completer}" "${CORVANE_HOUSE_FONT}" "${CORVANE_SIGN_FONT}" "${font}"
        DEPENDS "${CORVANE_HOUSE_FONT}" "${CORVANE_SIGN_FONT}" "${completer}"
        VERBATIM)
    list(APPEND files "${font}")

    corvane_add_generated_binary_data(${target} NAMESPACE BinaryData HEADER_NAME BinaryData.h SOURCES ${files})
endfunction()
