# Where `cmake --install` puts each kind of file, relative to the prefix (/usr/local unless
# --prefix says otherwise; DESTDIR goes in front of everything, as usual).
include(GNUInstallDirs)

# The name the package and its documentation folder go by.
set(CORVANE_PACKAGE_NAME corvane)
set(CORVANE_DOC_INSTALL_DIR "${CMAKE_INSTALL_DATAROOTDIR}/doc/${CORVANE_PACKAGE_NAME}")

# Plug-ins go where Linux hosts scan (<prefix>/lib/vst3, <prefix>/lib/lv2), never into the
# multiarch library folder, which no VST3 host searches. A user without root installs them
# into the folders hosts search in the home instead.
option(CORVANE_INSTALL_PLUGINS_FOR_USER
    "Install the VST3 and LV2 bundles into ~/.vst3 and ~/.lv2 of the user who configures, instead of under the prefix"
    OFF)
if(CORVANE_INSTALL_PLUGINS_FOR_USER)
    set(CORVANE_VST3_INSTALL_DIR "$ENV{HOME}/.vst3")
    set(CORVANE_LV2_INSTALL_DIR "$ENV{HOME}/.lv2")
else()
    set(CORVANE_VST3_INSTALL_DIR lib/vst3)
    set(CORVANE_LV2_INSTALL_DIR lib/lv2)
endif()

# udev reads /usr/local/lib/udev/rules.d as well as /usr/lib/udev/rules.d (the package's),
# so the rule follows the prefix like everything else.
set(CORVANE_UDEV_RULES_INSTALL_DIR lib/udev/rules.d)
