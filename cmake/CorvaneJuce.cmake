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
