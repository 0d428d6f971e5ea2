# Fails unless every file in FILES ("|"-separated) is an ELF32 file for ARM
# (as readelf -h reports it).
string(REPLACE "|" ";" files "${FILES}")
foreach(f ${files})
  execute_process(COMMAND ${READELF} -h ${f} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${f}: readelf failed: ${err}")
  endif()
  if(NOT out MATCHES "Class:[ \t]+ELF32" OR NOT out MATCHES "Machine:[ \t]+ARM")
    message(FATAL_ERROR "${f} is not a 32-bit ARM ELF file:\n${out}")
  endif()
  message(STATUS "${f}: ELF32 ARM")
endforeach()
