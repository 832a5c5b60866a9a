# Helpers for the layered libraries (see the top-level CMakeLists.txt).

include(${CMAKE_CURRENT_LIST_DIR}/VantrelLayerLists.cmake)

set(VANTREL_PCH_CORE
  <QString> <QStringList> <QByteArray> <QList> <QVector> <QFile> <QDir> <QFileInfo> <QDateTime>
  <vector> <string> <array> <memory> <functional> <cstdint>)
set(VANTREL_PCH_GUI ${VANTREL_PCH_CORE} <QImage> <QPainter>)
set(VANTREL_PCH_UI ${VANTREL_PCH_GUI} <QWidget> <QDialog>)

# vantrel_pch(target PRIVATE headers... | REUSE_FROM other): the target's
# precompiled headers, when VANTREL_PCH is on.
function(vantrel_pch target)
  if(VANTREL_PCH)
    target_precompile_headers(${target} ${ARGN})
  endif()
endfunction()

# vantrel_unity(target): compiles the target's sources in batches when
# VANTREL_UNITY_BUILD is on. A batch is one translation unit, so what a file
# declares at file scope (in its anonymous namespace, or static) is seen by
# the files after it in its batch. vantrel_unity_names reads such names off
# each source; a file that declares a name that an earlier file of its
# target declares too, or that a header of the tree declares, is compiled on
# its own (so two files' helpers never meet, and a helper never hides or
# overloads a function of a header that another file of the batch calls).
# VANTREL_UNITY_SKIP lists, relative to the source folder, any file whose
# clashes that reading cannot see.
set(VANTREL_UNITY_SKIP
  tests/display/vector_loops_test.cpp  # `testing::` meant as ::testing
)

# vantrel_unity_names(VAR file FILE_SCOPE|ALL): the names `file` declares at
# file scope in its anonymous namespaces or as static (FILE_SCOPE), or all
# names it declares at namespace scope (ALL); with FILE_SCOPE a
# using-declaration comes as `name=qualified::name` (two files may bring in
# the same entity). Reads the declarations that begin in the first column,
# and `namespace {` up to `}  // namespace`, as the sources are formatted.
function(vantrel_unity_names var file mode)
  file(STRINGS ${file} lines REGEX "^(namespace {|}  // namespace$|[A-Za-z_])")
  set(names "")
  set(anonymous OFF)
  foreach(line IN LISTS lines)
    if(line MATCHES "^namespace {")
      set(anonymous ON)
    elseif(line STREQUAL "}  // namespace")
      set(anonymous OFF)
    elseif((anonymous OR mode STREQUAL "ALL" OR line MATCHES "^static ")
           AND NOT line MATCHES "^(template|namespace|extern|using namespace)")
      if(line MATCHES "^using +(([A-Za-z0-9_]*::)+([A-Za-z_][A-Za-z0-9_]*))")
        if(mode STREQUAL "FILE_SCOPE")
          list(APPEND names "${CMAKE_MATCH_3}=${CMAKE_MATCH_1}")
        endif()
      elseif(line MATCHES "^(static |inline )*(enum class|enum|struct|class|union) +([A-Za-z_][A-Za-z0-9_]*)")
        list(APPEND names ${CMAKE_MATCH_3})
      elseif(line MATCHES "^using +([A-Za-z_][A-Za-z0-9_]*) *=")
        list(APPEND names ${CMAKE_MATCH_1})
      elseif(line MATCHES "([A-Za-z_][A-Za-z0-9_]*) *([(=[{]|$)")
        list(APPEND names ${CMAKE_MATCH_1})
      endif()
    endif()
  endforeach()
  list(REMOVE_ITEM names TEST TEST_F TEST_P TYPED_TEST INSTANTIATE_TEST_SUITE_P MATCHER MATCHER_P static_assert
                         Q_DECLARE_METATYPE)
  list(REMOVE_DUPLICATES names)
  set(${var} ${names} PARENT_SCOPE)
endfunction()

# The names the headers of the tree declare, read once.
function(vantrel_unity_header_names var)
  get_property(done GLOBAL PROPERTY VANTREL_UNITY_HEADER_NAMES_DONE)
  if(NOT done)
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/*.h)
    list(FILTER headers EXCLUDE REGEX "^${CMAKE_BINARY_DIR}/|/build[^/]*/")
    set(all "")
    foreach(header ${headers})
      vantrel_unity_names(names ${header} ALL)
      list(APPEND all ${names})
    endforeach()
    list(REMOVE_DUPLICATES all)
    set_property(GLOBAL PROPERTY VANTREL_UNITY_HEADER_NAMES "${all}")
    set_property(GLOBAL PROPERTY VANTREL_UNITY_HEADER_NAMES_DONE ON)
  endif()
  get_property(all GLOBAL PROPERTY VANTREL_UNITY_HEADER_NAMES)
  set(${var} "${all}" PARENT_SCOPE)
endfunction()

function(vantrel_unity target)
  if(NOT VANTREL_UNITY_BUILD)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${VANTREL_UNITY_BATCH_SIZE})
  # Within a batch no source is the main file, so GCC warns of each type in
  # an anonymous namespace that a class of that source holds.
  target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  get_target_property(sources ${target} SOURCES)
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  # The names the headers declare, those the sources declared so far, the
  # names brought in by using-declarations, and those declarations as they
  # stand.
  vantrel_unity_header_names(headers)
  set(declared "")
  set(used "")
  set(usings "")
  foreach(source ${sources})
    file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${source})
    vantrel_unity_names(names ${source} FILE_SCOPE)
    set(clash OFF)
    if(relative IN_LIST VANTREL_UNITY_SKIP)
      set(clash ON)
    endif()
    foreach(name ${names})
      string(REGEX REPLACE "=.*" "" plain "${name}")
      if(plain IN_LIST declared OR (plain IN_LIST used AND NOT name IN_LIST usings)
         OR (plain STREQUAL name AND plain IN_LIST headers))
        set(clash ON)
        break()
      endif()
    endforeach()
    if(clash)
      set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      message(VERBOSE "Unity build: ${relative} compiled on its own")
      continue()
    endif()
    foreach(name ${names})
      string(REGEX REPLACE "=.*" "" plain "${name}")
      if(plain STREQUAL name)
        list(APPEND declared ${name})
      else()
        list(APPEND used ${plain})
        list(APPEND usings ${name})
      endif()
    endforeach()
  endforeach()
endfunction()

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
  vantrel_pch(${name} PRIVATE ${VANTREL_PCH_${level}})
  vantrel_unity(${name})
endfunction()

# vantrel_subsystem(folder [other subsystems whose logic it uses]):
# vantrel_<folder> from its widget-free files and vantrel_<folder>_ui from
# its windows (*_form.* and the registration *_windows.*). Either may be
# absent while the folder has no such files.
set(VANTREL_SUBSYSTEM_UI_LIBRARIES "" CACHE INTERNAL "")
function(vantrel_subsystem folder)
  vantrel_glob(all ${folder})
  list(JOIN VANTREL_WINDOW_SUFFIXES "|" suffixes)
  set(windows ${all})
  list(FILTER windows INCLUDE REGEX "/[^/]+_(${suffixes})\\.(h|cpp)$")
  set(logic ${all})
  list(FILTER logic EXCLUDE REGEX "/[^/]+_(${suffixes})\\.(h|cpp)$")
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
