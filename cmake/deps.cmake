# Outside dependencies, as imported targets:
#   android::log, android::cutils  Android liblog and libcutils
#   glog::glog                     glog
#   jni::headers                   jni.h of the pinned JDK (no libjvm: JNI libraries never link it)
# and the Java compiler through UseJava.

if(NOT CMAKE_LIBRARY_ARCHITECTURE AND CMAKE_CXX_LIBRARY_ARCHITECTURE)
  set(CMAKE_LIBRARY_ARCHITECTURE ${CMAKE_CXX_LIBRARY_ARCHITECTURE})
endif()

if(ANDROID)
  # The NDK (or the platform build) provides these by name; jni.h is in its sysroot.
  add_library(android::log INTERFACE IMPORTED)
  set_target_properties(android::log PROPERTIES INTERFACE_LINK_LIBRARIES log)
  add_library(android::cutils INTERFACE IMPORTED)
  set_target_properties(android::cutils PROPERTIES INTERFACE_LINK_LIBRARIES cutils)
else()
  # Debian ships the Android libraries under lib/<arch>/android and their
  # headers under include/android.
  set(ANDROID_LIB_HINTS /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/android)
  find_path(ANDROID_INCLUDE_DIR android/log.h PATHS /usr/include/android NO_DEFAULT_PATH)
  find_path(ANDROID_INCLUDE_DIR android/log.h)
  find_library(ANDROID_LOG_LIBRARY log PATHS ${ANDROID_LIB_HINTS} NO_DEFAULT_PATH)
  find_library(ANDROID_LOG_LIBRARY log)
  find_library(ANDROID_CUTILS_LIBRARY cutils PATHS ${ANDROID_LIB_HINTS} NO_DEFAULT_PATH)
  find_library(ANDROID_CUTILS_LIBRARY cutils)
  if(NOT ANDROID_LOG_LIBRARY OR NOT ANDROID_CUTILS_LIBRARY OR NOT ANDROID_INCLUDE_DIR)
    message(FATAL_ERROR "Android liblog/libcutils not found (Debian: android-liblog-dev android-libcutils-dev)")
  endif()
  add_library(android::log UNKNOWN IMPORTED)
  set_target_properties(android::log PROPERTIES IMPORTED_LOCATION ${ANDROID_LOG_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${ANDROID_INCLUDE_DIR})
  add_library(android::cutils UNKNOWN IMPORTED)
  set_target_properties(android::cutils PROPERTIES IMPORTED_LOCATION ${ANDROID_CUTILS_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${ANDROID_INCLUDE_DIR})
  get_filename_component(_android_libdir ${ANDROID_LOG_LIBRARY} DIRECTORY)
  list(APPEND CMAKE_BUILD_RPATH ${_android_libdir})
  list(APPEND CMAKE_INSTALL_RPATH ${_android_libdir})
endif()

if(WITH_EFFECTS)
  find_library(GLOG_LIBRARY glog REQUIRED)
  find_path(GLOG_INCLUDE_DIR glog/logging.h REQUIRED)
  add_library(glog::glog UNKNOWN IMPORTED)
  set_target_properties(glog::glog PROPERTIES IMPORTED_LOCATION ${GLOG_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${GLOG_INCLUDE_DIR})
endif()

# The Java stand-ins and the JVM tests need a JDK; an Android build takes jni.h
# from its sysroot.
set(WITH_JDK OFF)
if(WITH_HOST_STANDINS OR WITH_TESTS OR NOT ANDROID)
  set(WITH_JDK ON)
endif()
if(NOT WITH_JDK)
  add_library(jni::headers INTERFACE IMPORTED)
else()
  # JDK 17 is pinned for javac, jni.h and libjvm alike.
  if(NOT JDK_HOME)
    if(DEFINED ENV{JDK_HOME})
      set(JDK_HOME $ENV{JDK_HOME})
    else()
      set(JDK_HOME /usr/lib/jvm/java-17-openjdk-amd64)
    endif()
  endif()
  set(JDK_HOME ${JDK_HOME} CACHE PATH "JDK 17 used for javac, jni.h and the test JVM")
  if(NOT EXISTS ${JDK_HOME}/include/jni.h)
    message(FATAL_ERROR "No JDK at JDK_HOME=${JDK_HOME} (Debian: openjdk-17-jdk-headless)")
  endif()
  add_library(jni::headers INTERFACE IMPORTED)
  set_target_properties(jni::headers PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${JDK_HOME}/include;${JDK_HOME}/include/linux")
  set(JVM_LIBRARY_PATH ${JDK_HOME}/lib/server/libjvm.so)

  set(Java_JAVAC_EXECUTABLE ${JDK_HOME}/bin/javac CACHE FILEPATH "" FORCE)
  set(Java_JAVA_EXECUTABLE ${JDK_HOME}/bin/java CACHE FILEPATH "" FORCE)
  set(Java_JAR_EXECUTABLE ${JDK_HOME}/bin/jar CACHE FILEPATH "" FORCE)
  find_package(Java 17 REQUIRED COMPONENTS Development)
  include(UseJava)
  set(CMAKE_JAVA_COMPILE_FLAGS -encoding UTF-8 -Xlint:all)
endif()

if(WITH_TESTS)
  find_package(GTest REQUIRED)
endif()
if(WITH_BENCH)
  find_package(benchmark REQUIRED)
endif()
