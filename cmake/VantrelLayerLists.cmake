# The layers' members, read by the build (CMakeLists.txt, VantrelLayers.cmake)
# and by the layer check (CheckLayers.cmake), so both see one set of lists.
#   platform (QtCore) < platform gui < platform ui
#   core < subsystem logic < subsystem windows < app < variants

# platform/ files (by base name) that draw or print (vantrel_platform_gui,
# + QtGui) and those that make windows (vantrel_platform_ui, + Widgets); the
# rest of platform/ uses QtCore only (vantrel_platform).
set(VANTREL_PLATFORM_GUI_FILES canvas colors fonts screen printers shell_service)
set(VANTREL_PLATFORM_UI_FILES form controls qt_dialogs qt_printers qt_services apply_localisation)

# The subsystem folders, each after the subsystems whose logic it uses.
set(VANTREL_SUBSYSTEMS acquisition display analysis output patient setup)
# VANTREL_USES_<subsystem>: the other subsystems whose logic it may use.
set(VANTREL_USES_output display analysis)
set(VANTREL_USES_setup acquisition)

# A subsystem's window files end their base name in one of these (the
# *_form.* windows and the registration file *_windows.*); the others are
# its logic.
set(VANTREL_WINDOW_SUFFIXES form windows)
