# Checks linecheck's layering (run by the ctest entry linecheck_layers).
#
# 1. No source of a layer names a folder above it, or climbs out of its
#    folder with "../".
# 2. With the include roots of each layer's library, a header of the layer
#    itself compiles, and a header of every layer above it, also named from
#    the source tree's root, is not found.
#
# Input: CXX, CXX_TARGET (may be empty), SOURCE_DIR (linecheck/), WORK_DIR,
# and <layer>_INCLUDES for each layer ('|'-separated directories).
set(layers base display cases shell)
set(base_probe "base/results.h")
set(display_probe "display/surface.h")
set(cases_probe "cases/case_handlers.h")
set(shell_probe "shell/startup.h")

set(failures "")
file(MAKE_DIRECTORY ${WORK_DIR})

list(LENGTH layers count)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  list(GET layers ${i} layer)
  set(above "")
  math(EXPR next "${i} + 1")
  if(next LESS_EQUAL last)
    foreach(j RANGE ${next} ${last})
      list(GET layers ${j} upper)
      list(APPEND above ${upper})
    endforeach()
  endif()

  # 1. The sources.
  file(GLOB_RECURSE sources ${SOURCE_DIR}/${layer}/*.h ${SOURCE_DIR}/${layer}/*.cpp
    ${SOURCE_DIR}/${layer}/*.inc)
  foreach(source ${sources})
    file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${includes})
      string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*" "\\1" header "${line}")
      set(bad OFF)
      if(header MATCHES "(^|/)\\.\\./")
        set(bad ON)
      endif()
      foreach(upper ${above})
        if(header MATCHES "^(linecheck/)?${upper}/")
          set(bad ON)
        endif()
      endforeach()
      if(bad)
        file(RELATIVE_PATH rel ${SOURCE_DIR} ${source})
        string(APPEND failures "  ${rel} includes \"${header}\" (above ${layer})\n")
      endif()
    endforeach()
  endforeach()

  # 2. The include roots.
  string(REPLACE "|" ";" dirs "${${layer}_INCLUDES}")
  set(flags -std=c++17 -fsyntax-only)
  if(CXX_TARGET)
    list(APPEND flags --target=${CXX_TARGET})
  endif()
  foreach(dir ${dirs})
    list(APPEND flags -I${dir})
  endforeach()
  set(probes ${${layer}_probe})
  foreach(upper ${above})
    list(APPEND probes ${${upper}_probe} linecheck/${${upper}_probe})
  endforeach()
  foreach(probe ${probes})
    string(MAKE_C_IDENTIFIER "${layer}_${probe}" name)
    set(file ${WORK_DIR}/${name}.cpp)
    file(WRITE ${file} "#include \"${probe}\"\n")
    execute_process(COMMAND ${CXX} ${flags} ${file} RESULT_VARIABLE rc OUTPUT_VARIABLE out
      ERROR_VARIABLE out)
    if(probe STREQUAL ${layer}_probe)
      if(NOT rc EQUAL 0)
        string(APPEND failures "  ${layer}: its own \"${probe}\" does not compile:\n${out}\n")
      endif()
    elseif(rc EQUAL 0)
      string(APPEND failures "  ${layer}: \"${probe}\" (a layer above) compiles\n")
    elseif(NOT out MATCHES "(No such file|not found)")
      string(APPEND failures "  ${layer}: \"${probe}\" failed for another reason:\n${out}\n")
    endif()
  endforeach()
endforeach()

if(failures)
  message(FATAL_ERROR "linecheck layering broken:\n${failures}")
endif()
message(STATUS "linecheck layers hold: ${layers}")
