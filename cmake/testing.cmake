# Test helpers shared by every folder.
#
#   native_test(NAME n SOURCES ... [LIBS ...] [LABELS ...] [TIMEOUT s] [ARGS ...] [NO_GTEST_MAIN])
#     A GoogleTest binary, one ctest entry. Runs under the cross-compiling
#     emulator when the build targets another architecture. Every test binary
#     (this one and jvm_test's) links testsupport.
#
#   jvm_test(NAME n SOURCES ... [LIBS ...] [JARS jar-targets ...] [NATIVE_LIBS targets ...]
#            [JVM_OPTIONS ...] [LABELS ...] [TIMEOUT s] [ARGS ...])
#     A GoogleTest binary whose main creates one JVM (platform/jvmtest) with
#     -Xcheck:jni and the given jars on the class path. Labelled "jvm"; the
#     directories of NATIVE_LIBS are put on java.library.path and their paths
#     are handed to the test as environment variables LIB_<target>.
#     Built for every target, registered only where the host JVM can run it.
#
#   jvm_program_test(NAME n MAIN class [JARS ...] [NATIVE_LIBS ...] [JVM_OPTIONS ...]
#                    [ARGS ...] [LABELS ...] [TIMEOUT s])
#     A Java program started with `java -Xcheck:jni`, labelled "jvm".
#
# Every JVM test fails when its output holds "WARNING in native method",
# "FATAL ERROR in native method" or a local reference capacity warning.

set(JVM_ASAN_OPTIONS "handle_segv=0:allow_user_segv_handler=1:detect_leaks=0")
set(_run_checked ${CMAKE_CURRENT_LIST_DIR}/run_checked.cmake)
if(SANITIZE)
  # A `java` program that loads sanitized libraries needs the sanitizer
  # runtime preloaded; libstdc++ goes beside it, since the runtime resolves
  # the C++ throw it intercepts only against libraries loaded before it (or
  # the first exception thrown in a library aborts the VM).
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libasan.so
    OUTPUT_VARIABLE _asan_runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++.so.6
    OUTPUT_VARIABLE _libstdcxx OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(SANITIZER_PRELOAD "${_asan_runtime}:${_libstdcxx}")
else()
  set(SANITIZER_PRELOAD "")
endif()

function(native_test)
  cmake_parse_arguments(T "NO_GTEST_MAIN" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS;ARGS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  if(T_NO_GTEST_MAIN)
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} testsupport GTest::gtest GTest::gmock Threads::Threads)
  else()
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} testsupport GTest::gtest_main GTest::gmock Threads::Threads)
  endif()
  add_test(NAME ${T_NAME} COMMAND ${T_NAME} ${T_ARGS})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${T_NAME} PROPERTIES TIMEOUT ${T_TIMEOUT} LABELS "native;${T_LABELS}")
  if(CMAKE_CROSSCOMPILING)
    # Under the emulator a death test cannot re-execute the binary (the
    # kernel cannot run it directly), so its child is only forked.
    set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "GTEST_DEATH_TEST_STYLE=fast")
  endif()
endfunction()

function(_jvm_classpath out)
  set(cp "")
  foreach(jar ${ARGN})
    # A generator expression, so a test may name a jar declared later.
    list(APPEND cp "$<TARGET_PROPERTY:${jar},JAR_FILE>")
  endforeach()
  string(REPLACE ";" ":" cp "${cp}")
  set(${out} "${cp}" PARENT_SCOPE)
endfunction()

function(_jvm_test_env out)
  cmake_parse_arguments(E "" "" "JARS;NATIVE_LIBS" ${ARGN})
  _jvm_classpath(cp ${E_JARS})
  set(env "JVMTEST_CLASSPATH=${cp}" "ASAN_OPTIONS=${JVM_ASAN_OPTIONS}")
  set(libdirs "")
  foreach(lib ${E_NATIVE_LIBS})
    list(APPEND env "LIB_${lib}=$<TARGET_FILE:${lib}>")
    list(APPEND libdirs "$<TARGET_FILE_DIR:${lib}>")
  endforeach()
  string(REPLACE ";" ":" libdirs "${libdirs}")
  list(APPEND env "JVMTEST_LIBRARY_PATH=${libdirs}")
  set(${out} "${env}" PARENT_SCOPE)
endfunction()

function(jvm_test)
  cmake_parse_arguments(T "" "NAME;TIMEOUT" "SOURCES;LIBS;JARS;NATIVE_LIBS;JVM_OPTIONS;LABELS;ARGS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} jvmtest testsupport GTest::gtest GTest::gmock Threads::Threads)
  foreach(dep ${T_JARS} ${T_NATIVE_LIBS})
    add_dependencies(${T_NAME} ${dep})
  endforeach()
  if(CMAKE_CROSSCOMPILING)
    return()
  endif()
  _jvm_test_env(env JARS ${T_JARS} NATIVE_LIBS ${T_NATIVE_LIBS})
  string(REPLACE ";" " " opts "${T_JVM_OPTIONS}")
  list(APPEND env "JVMTEST_OPTIONS=${opts}")
  add_test(NAME ${T_NAME}
    COMMAND ${CMAKE_COMMAND} -DCMD=$<TARGET_FILE:${T_NAME}> "-DARGS=${T_ARGS}" -P ${_run_checked})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${T_NAME} PROPERTIES TIMEOUT ${T_TIMEOUT} LABELS "jvm;${T_LABELS}"
    ENVIRONMENT "${env}")
endfunction()

function(jvm_program_test)
  cmake_parse_arguments(T "" "NAME;MAIN;TIMEOUT" "JARS;NATIVE_LIBS;JVM_OPTIONS;LABELS;ARGS" ${ARGN})
  if(CMAKE_CROSSCOMPILING)
    return()
  endif()
  _jvm_test_env(env JARS ${T_JARS} NATIVE_LIBS ${T_NATIVE_LIBS})
  _jvm_classpath(cp ${T_JARS})
  set(libdirs "")
  foreach(lib ${T_NATIVE_LIBS})
    list(APPEND libdirs "$<TARGET_FILE_DIR:${lib}>")
  endforeach()
  string(REPLACE ";" ":" libdirs "${libdirs}")
  if(SANITIZER_PRELOAD)
    list(APPEND env "LD_PRELOAD=${SANITIZER_PRELOAD}")
  endif()
  set(cmd ${Java_JAVA_EXECUTABLE} -Xcheck:jni -cp ${cp} -Djava.library.path=${libdirs}
    ${T_JVM_OPTIONS} ${T_MAIN} ${T_ARGS})
  string(REPLACE ";" "\\;" cmd "${cmd}")
  add_test(NAME ${T_NAME} COMMAND ${CMAKE_COMMAND} "-DCMD=${cmd}" -P ${_run_checked})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${T_NAME} PROPERTIES TIMEOUT ${T_TIMEOUT} LABELS "jvm;${T_LABELS}"
    ENVIRONMENT "${env}")
endfunction()

# linecheck_tests(folder name...): each <folder>/tests/<name>_test.cpp becomes
# one test binary <folder>_<name>, linked with the folder's own library
# linecheck_<folder> (and so with the layers below it) and the host test fakes.
function(linecheck_tests folder)
  foreach(name ${ARGN})
    native_test(NAME ${folder}_${name} SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tests/${name}_test.cpp
      LIBS linecheck_${folder} host_layer_testing LABELS linecheck)
  endforeach()
endfunction()
