# Compiles a file of analysis cases once per case: the clean case must
# compile without a diagnostic under the analysis, each misuse must fail with
# its diagnostic, and with GCC (when given) every case must compile cleanly.
#   cmake -DCLANG=clang++ [-DGCC=g++] -DSOURCE=analysis_cases.cpp -DINCLUDE=dir[|dir...]
#         [-DCASES_IN_SOURCE=ON] -P check_analysis.cmake
# The misuses are those listed below, or with CASES_IN_SOURCE those that
# SOURCE lists itself, one a line: "// expect <name>: <diagnostic>".

set(cases
  "unguarded_read|reading variable 'count' requires holding mutex 'mutex'"
  "unguarded_write|writing variable 'count' requires holding mutex 'mutex' exclusively"
  "requires_not_held|calling function 'bumpLocked' requires holding mutex 'mutex' exclusively"
  "excludes_held|cannot call function 'bump' while mutex 'mutex' is held"
  "locked_twice|acquiring mutex 'mutex' that is already held"
  "after_scope|reading variable 'count' requires holding mutex 'mutex'"
  "pointee_unguarded|reading the value pointed to by 'shared' requires holding mutex 'mutex'"
  "left_locked|mutex 'mutex' is still held at the end of function"
  "pthread_unguarded|calling function 'setTable' requires holding mutex 'g_tableLock' exclusively")

if(CASES_IN_SOURCE)
  file(STRINGS ${SOURCE} lines REGEX "^// expect [a-z_]+: ")
  set(cases "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^// expect ([a-z_]+): (.*)$" "\\1|\\2" entry "${line}")
    list(APPEND cases "${entry}")
  endforeach()
endif()

string(REPLACE "|" ";" include_dirs "${INCLUDE}")
set(flags -std=c++17 -fsyntax-only -Wall -Wextra -Werror)
foreach(dir IN LISTS include_dirs)
  list(APPEND flags -I${dir})
endforeach()
set(failures "")

execute_process(COMMAND ${CLANG} ${flags} -Wthread-safety -DCASE_clean ${SOURCE}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "")
  string(APPEND failures "clean: the analysis rejects sound code:\n${out}\n")
endif()

foreach(entry IN LISTS cases)
  string(FIND "${entry}" "|" bar)
  string(SUBSTRING "${entry}" 0 ${bar} name)
  math(EXPR start "${bar} + 1")
  string(SUBSTRING "${entry}" ${start} -1 expected)
  execute_process(COMMAND ${CLANG} ${flags} -Wthread-safety -DCASE_${name} ${SOURCE}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  string(FIND "${out}" "${expected}" at)
  if(rc EQUAL 0 OR at EQUAL -1)
    string(APPEND failures "${name}: expected a failure with \"${expected}\", got (${rc}):\n${out}\n")
  endif()
  if(GCC)
    execute_process(COMMAND ${GCC} ${flags} -DCASE_${name} ${SOURCE}
      RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT rc EQUAL 0 OR NOT out STREQUAL "")
      string(APPEND failures "${name}: GCC does not compile it cleanly:\n${out}\n")
    endif()
  endif()
endforeach()

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
