# Puts an application into the desktop's menus the freedesktop way: its .desktop file into
# <prefix>/share/applications and its icon into the hicolor theme, both as the SVG and
# rendered to PNG at the theme's usual sizes, for menus and docks that draw no SVG.
#   corvane_add_desktop_entry(<target> DESKTOP_FILE <id>.desktop ICON <picture>.svg)
# The icon is installed as <id>, the name the desktop file's Icon= key gives.
set(CORVANE_ICON_SIZES 16 22 24 32 48 64 128 256)

function(corvane_add_desktop_entry target)
    cmake_parse_arguments(ARG "" "DESKTOP_FILE;ICON" "" ${ARGN})
    get_filename_component(id "${ARG_DESKTOP_FILE}" NAME_WLE)
    get_filename_component(svg "${ARG_ICON}" ABSOLUTE)

    set(pngs "")
    foreach(size ${CORVANE_ICON_SIZES})
        set(folder "${CMAKE_CURRENT_BINARY_DIR}/${target}/${size}x${size}")
        file(MAKE_DIRECTORY "${folder}")
        set(png "${folder}/${id}.png")
        add_custom_command(OUTPUT "${png}"
            COMMAND "${CORVANE_RSVG_CONVERT}" --width ${size} --height ${size} --format png --output "${png}" "${svg}"
            DEPENDS "${svg}"
            VERBATIM)
        list(APPEND pngs "${png}")
        install(FILES "${png}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps")
    endforeach()
    add_custom_target(${target} ALL DEPENDS ${pngs})

    install(FILES "${svg}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps" RENAME "${id}.svg")
    install(FILES "${ARG_DESKTOP_FILE}" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
endfunction()
