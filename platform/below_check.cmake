# Checks that the stand-ins under platform/ sit below the components (run by
# the ctest entry platform_below): no source under platform/ includes a header
# of linecheck's layers or of effects, by either name.
#
# Input: SOURCE_DIR (platform/).
set(components linecheck base display cases shell effects)

file(GLOB_RECURSE sources ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.c ${SOURCE_DIR}/*.cpp
  ${SOURCE_DIR}/*.inc)
set(failures "")
foreach(source ${sources})
  file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${includes})
    string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*" "\\1" header "${line}")
    foreach(component ${components})
      if(header MATCHES "^(\\.\\./)*${component}/")
        file(RELATIVE_PATH rel ${SOURCE_DIR} ${source})
        string(APPEND failures "  ${rel} includes \"${header}\"\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(failures)
  message(FATAL_ERROR "platform/ reaches up into a component:\n${failures}")
endif()
message(STATUS "platform/ stays below linecheck and effects")
