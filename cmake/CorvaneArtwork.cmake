# The artwork of each deliverable is kept as SVG and rendered to PNG by the build, so a
# caption changes in a text editor; the house typeface comes from Debian's fonts-opendin.
find_program(CORVANE_RSVG_CONVERT rsvg-convert REQUIRED)
find_file(CORVANE_HOUSE_FONT OSP-DIN.ttf
    PATHS /usr/share/fonts/truetype/opendin
    NO_DEFAULT_PATH REQUIRED)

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
    add_custom_command(OUTPUT "${font}"
        COMMAND "${CMAKE_COMMAND}" -E copy "${CORVANE_HOUSE_FONT}" "${font}"
        DEPENDS "${CORVANE_HOUSE_FONT}"
        VERBATIM)
    list(APPEND files "${font}")

    corvane_add_generated_binary_data(${target} NAMESPACE BinaryData HEADER_NAME BinaryData.h SOURCES ${files})
endfunction()
