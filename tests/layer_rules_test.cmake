# The layer check on a small tree: each include that climbs is named, the
# includes the rules allow are not, and the check fails.
# Run: cmake -DSOURCE_DIR=<tree> -DWORK_DIR=<scratch folder> -P tests/layer_rules_test.cmake

# file | header it includes | whether that climbs
set(cases
  "core/record.h|display/trend.h|climbs"
  "core/record.cpp|app/main_window.h|climbs"
  "platform/ini_file.h|platform/canvas.h|climbs"
  "platform/canvas.cpp|platform/form.h|climbs"
  "display/trend.cpp|display/view_form.h|climbs"
  "setup/port_search.h|display/trend.h|climbs"
  "output/page_form.cpp|display/view_form.h|climbs"
  "app/main_window.cpp|variants/programs.h|climbs"
  "output/pages.cpp|analysis/measure.h|allowed"
  "setup/setup_form.cpp|acquisition/session.h|allowed"
  "display/view_form.cpp|platform/form.h|allowed"
  "display/view_form.h|display/trend.h|allowed"
  "core/record.cpp|platform/ini_file.h|allowed")

set(tree ${WORK_DIR}/layer_rules_tree)
file(REMOVE_RECURSE ${tree})
foreach(case ${cases})
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 file)
  list(GET fields 1 header)
  file(APPEND ${tree}/${file} "#include \"${header}\"\n")
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${tree} -P ${SOURCE_DIR}/cmake/CheckLayers.cmake
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
set(wrong "")
if(result EQUAL 0)
  list(APPEND wrong "the check passed")
endif()
foreach(case ${cases})
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 file)
  list(GET fields 1 header)
  list(GET fields 2 expected)
  string(FIND "${output}" "${file} includes ${header}" at)
  if(expected STREQUAL "climbs" AND at EQUAL -1)
    list(APPEND wrong "not named: ${file} includes ${header}")
  elseif(expected STREQUAL "allowed" AND NOT at EQUAL -1)
    list(APPEND wrong "named, though allowed: ${file} includes ${header}")
  endif()
endforeach()
if(wrong)
  list(JOIN wrong "\n  " text)
  message(FATAL_ERROR "${text}\nThe check said:\n${output}")
endif()
file(REMOVE_RECURSE ${tree})
