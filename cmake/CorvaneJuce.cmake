# Settings shared by every target that compiles JUCE modules.
#
# Debian's JUCE leaves out the codecs JUCE normally bundles, so the system's own
# libraries are linked instead.
find_package(PkgConfig REQUIRED)
pkg_check_modules(CORVANE_SYSTEM_CODECS REQUIRED IMPORTED_TARGET
    flac vorbis vorbisenc vorbisfile ogg libpng libjpeg zlib)

# Applies the project's JUCE configuration to a target that compiles JUCE modules.
# `visibility` is PUBLIC for a target whose consumers compile JUCE code against the
# same configuration (the plug-in's shared code), PRIVATE otherwise.
function(corvane_configure_juce_target target visibility)
    target_compile_definitions(${target} ${visibility}
        JUCE_WEB_BROWSER=0
        JUCE_USE_CURL=0
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_STRICT_REFCOUNTEDPOINTER=1
        JUCE_VST3_CAN_REPLACE_VST2=0)
    target_link_libraries(${target}
        PRIVATE
            PkgConfig::CORVANE_SYSTEM_CODECS
        PUBLIC
            juce::juce_recommended_config_flags)
endfunction()

# Our own sources are held to the recommended warnings; JUCE's are not ours to fix.
function(corvane_enable_warnings target)
    target_link_libraries(${target} PRIVATE juce::juce_recommended_warning_flags)
endfunction()

# Like juce_add_binary_data, for files that other build steps generate: JUCE's own
# function wants them at configure time and would not notice when they change.
function(corvane_add_generated_binary_data target)
    cmake_parse_arguments(ARG "" "NAMESPACE;HEADER_NAME" "SOURCES" ${ARGN})

    set(folder "${CMAKE_CURRENT_BINARY_DIR}/${target}_binarydata")
    set(outputs "")
    list(LENGTH ARG_SOURCES count)
    foreach(index RANGE 1 ${count})
        list(APPEND outputs "${folder}/BinaryData${index}.cpp")
    endforeach()
    list(APPEND outputs "${folder}/${ARG_HEADER_NAME}")

    file(MAKE_DIRECTORY "${folder}")
    list(JOIN ARG_SOURCES "\n" input_list)
    file(WRITE "${folder}/input_file_list" "${input_list}\n")

    add_custom_command(OUTPUT ${outputs}
        COMMAND juce::juceaide binarydata "${ARG_NAMESPACE}" "${ARG_HEADER_NAME}" "${folder}" "${folder}/input_file_list"
        DEPENDS ${ARG_SOURCES} "${folder}/input_file_list"
        VERBATIM)

    add_library(${target} STATIC ${outputs})
    target_include_directories(${target} INTERFACE "${folder}")
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE TRUE)
endfunction()
