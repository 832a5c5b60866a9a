# Helpers for the layered libraries (see the top-level CMakeLists.txt).

set(VANTREL_PCH_CORE
  <QString> <QStringList> <QByteArray> <QList> <QVector> <QFile> <QDir> <QFileInfo> <QDateTime>
  <vector> <string> <array> <memory> <functional> <cstdint>)
set(VANTREL_PCH_GUI ${VANTREL_PCH_CORE} <QImage> <QPainter>)
set(VANTREL_PCH_UI ${VANTREL_PCH_GUI} <QWidget> <QDialog>)

# vantrel_glob(VAR folder): the .h and .cpp files of one source folder.
function(vantrel_glob var folder)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/*.h)
  set(${var} ${found} PARENT_SCOPE)
endfunction()

# vantrel_library(name CORE|GUI|UI sources...): a static library of the tree,
# with the precompiled headers its level may use.
function(vantrel_library name level)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PUBLIC -Wall -Wextra)
  target_precompile_headers(${name} PRIVATE ${VANTREL_PCH_${level}})
endfunction()

# vantrel_subsystem(folder [other subsystems whose logic it uses]):
# vantrel_<folder> from its widget-free files and vantrel_<folder>_ui from
# its windows (*_form.* and the registration *_windows.*). Either may be
# absent while the folder has no such files.
set(VANTREL_SUBSYSTEM_UI_LIBRARIES "" CACHE INTERNAL "")
function(vantrel_subsystem folder)
  vantrel_glob(all ${folder})
  set(windows ${all})
  list(FILTER windows INCLUDE REGEX "/[^/]+_(form|windows)\\.(h|cpp)$")
  set(logic ${all})
  list(FILTER logic EXCLUDE REGEX "/[^/]+_(form|windows)\\.(h|cpp)$")
  set(used "")
  foreach(other ${ARGN})
    if(TARGET vantrel_${other})
      list(APPEND used vantrel_${other})
    endif()
  endforeach()
  if(logic)
    vantrel_library(vantrel_${folder} GUI ${logic})
    target_link_libraries(vantrel_${folder} PUBLIC vantrel_core vantrel_platform_gui ${used})
  endif()
  if(windows)
    vantrel_library(vantrel_${folder}_ui UI ${windows})
    target_link_libraries(vantrel_${folder}_ui PUBLIC vantrel_core vantrel_platform_ui)
    if(logic)
      target_link_libraries(vantrel_${folder}_ui PUBLIC vantrel_${folder})
    endif()
    set(VANTREL_SUBSYSTEM_UI_LIBRARIES ${VANTREL_SUBSYSTEM_UI_LIBRARIES} vantrel_${folder}_ui CACHE INTERNAL "")
  elseif(logic)
    set(VANTREL_SUBSYSTEM_UI_LIBRARIES ${VANTREL_SUBSYSTEM_UI_LIBRARIES} vantrel_${folder} CACHE INTERNAL "")
  endif()
endfunction()

# vantrel_soname(var library): the name the shared library file `library`
# (as found by the build, usually the development link libNAME.so) is loaded
# by at run time: libNAME.so.MAJOR of the file it points to.
function(vantrel_soname var library)
  list(GET library 0 first)
  file(REAL_PATH "${first}" real)
  get_filename_component(name "${real}" NAME)
  if(NOT name MATCHES "^(lib[^/]+\\.so\\.[0-9]+)")
    message(FATAL_ERROR "No soname for ${first} (${real})")
  endif()
  set(${var} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()
