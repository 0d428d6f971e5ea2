# Runs CMD (a list) with ARGS, prints its output, and fails on a non-zero
# exit or on a JNI check warning in the output (a fault in a native method,
# or more local references than the frame's capacity).
set(cmd ${CMD})
if(ARGS)
  list(APPEND cmd ${ARGS})
endif()
execute_process(COMMAND ${cmd} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
message("${out}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "exit status ${rc}")
endif()
if(out MATCHES "WARNING in native method" OR out MATCHES "FATAL ERROR in native method")
  message(FATAL_ERROR "JNI check reported a fault in a native method")
endif()
if(out MATCHES "WARNING: JNI local refs: [0-9]+, exceeds capacity")
  message(FATAL_ERROR "JNI check reported a native method exceeding its local reference capacity")
endif()
