cmake_minimum_required(VERSION 3.25)
# Checks that no source file includes a header of a layer above its own.
# Run: cmake -DSOURCE_DIR=<tree> -P cmake/CheckLayers.cmake
# (a test of the suite). Layers, bottom to top:
#   platform (QtCore) < platform gui < platform ui
#   core < subsystem logic < subsystem windows < app < variants
# A subsystem's logic may use another subsystem's logic only where
# VANTREL_USES below says so (as the CMake libraries do); no window includes
# another subsystem's window.

set(PLATFORM_GUI canvas colors fonts screen printers shell_service)
set(PLATFORM_UI form controls qt_dialogs qt_printers qt_services apply_localisation)
set(SUBSYSTEMS acquisition display analysis output patient setup)
set(USES_output display analysis)
set(USES_setup acquisition)

function(platform_level name out)
  if(name IN_LIST PLATFORM_UI)
    set(${out} 2 PARENT_SCOPE)
  elseif(name IN_LIST PLATFORM_GUI)
    set(${out} 1 PARENT_SCOPE)
  else()
    set(${out} 0 PARENT_SCOPE)
  endif()
endfunction()

# What a file is: folder and whether it is a window file.
function(classify path folder_out window_out base_out)
  string(REGEX MATCH "^([^/]+)/(.*)$" _ "${path}")
  set(${folder_out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  get_filename_component(base "${path}" NAME_WE)
  set(${base_out} "${base}" PARENT_SCOPE)
  if(base MATCHES "_(form|windows)$")
    set(${window_out} TRUE PARENT_SCOPE)
  else()
    set(${window_out} FALSE PARENT_SCOPE)
  endif()
endfunction()

set(violations "")
file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR}
  ${SOURCE_DIR}/platform/*.h ${SOURCE_DIR}/platform/*.cpp
  ${SOURCE_DIR}/core/*.h ${SOURCE_DIR}/core/*.cpp
  ${SOURCE_DIR}/acquisition/*.h ${SOURCE_DIR}/acquisition/*.cpp
  ${SOURCE_DIR}/display/*.h ${SOURCE_DIR}/display/*.cpp
  ${SOURCE_DIR}/analysis/*.h ${SOURCE_DIR}/analysis/*.cpp
  ${SOURCE_DIR}/output/*.h ${SOURCE_DIR}/output/*.cpp
  ${SOURCE_DIR}/patient/*.h ${SOURCE_DIR}/patient/*.cpp
  ${SOURCE_DIR}/setup/*.h ${SOURCE_DIR}/setup/*.cpp
  ${SOURCE_DIR}/app/*.h ${SOURCE_DIR}/app/*.cpp)
foreach(file ${files})
  classify("${file}" folder window base)
  file(STRINGS "${SOURCE_DIR}/${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"[^\"]+\"")
  foreach(line ${includes})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([^\"]+)\".*$" "\\1" target "${line}")
    if(NOT target MATCHES "/")
      continue()
    endif()
    classify("${target}" tfolder twindow tbase)
    set(ok TRUE)
    if(tfolder STREQUAL "variants" OR (tfolder STREQUAL "app" AND NOT folder STREQUAL "app"))
      set(ok FALSE)
    elseif(folder STREQUAL "platform")
      if(NOT tfolder STREQUAL "platform")
        set(ok FALSE)
      else()
        platform_level(${base} mine)
        platform_level(${tbase} theirs)
        if(theirs GREATER mine)
          set(ok FALSE)
        endif()
      endif()
    elseif(folder STREQUAL "core")
      if(tfolder STREQUAL "platform")
        platform_level(${tbase} theirs)
        if(theirs GREATER 0)
          set(ok FALSE)
        endif()
      elseif(NOT tfolder STREQUAL "core")
        set(ok FALSE)
      endif()
    elseif(folder IN_LIST SUBSYSTEMS)
      if(tfolder STREQUAL "platform")
        platform_level(${tbase} theirs)
        if(theirs GREATER 1 AND NOT window)
          set(ok FALSE)
        endif()
      elseif(tfolder IN_LIST SUBSYSTEMS)
        if(tfolder STREQUAL folder)
          if(twindow AND NOT window)
            set(ok FALSE)
          endif()
        elseif(twindow OR NOT tfolder IN_LIST USES_${folder})
          set(ok FALSE)
        endif()
      endif()
    endif()
    if(NOT ok)
      list(APPEND violations "${file} includes ${target}")
    endif()
  endforeach()
endforeach()

if(violations)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "Includes that climb a layer:\n  ${text}")
endif()
list(LENGTH files count)
message(STATUS "No include climbs a layer (${count} files)")
