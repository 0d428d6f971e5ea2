# Debian's armhf cross compiler (g++-arm-linux-gnueabihf) with the armhf
# multiarch packages of the dependencies; tests run under qemu-arm-static.
# Packages that cannot be installed beside their amd64 versions (glog,
# gflags) are unpacked by scripts/lib/common.sh into ARMHF_EXTRA_ROOT.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_C_COMPILER arm-linux-gnueabihf-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabihf-g++)
set(CMAKE_LIBRARY_ARCHITECTURE arm-linux-gnueabihf)

if(NOT ARMHF_EXTRA_ROOT)
  get_filename_component(ARMHF_EXTRA_ROOT ${CMAKE_CURRENT_LIST_DIR}/../build/armhf-root ABSOLUTE)
endif()
set(_extra_libdir ${ARMHF_EXTRA_ROOT}/usr/lib/arm-linux-gnueabihf)
# With -L, the loader comes from the cross toolchain's libc; LD_LIBRARY_PATH
# /lib (inside that prefix) makes libc, libstdc++ and libpthread come from the
# same place, since the multiarch libc6:armhf may be a different build and
# mixing the two crashes at the first thread start.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm-static -L /usr/arm-linux-gnueabihf
    -E LD_LIBRARY_PATH=/lib:${_extra_libdir})
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,-rpath-link,${_extra_libdir}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-Wl,-rpath-link,${_extra_libdir}")

# Search the target's trees for libraries and packages, the host for programs
# (javac, jar).
set(CMAKE_FIND_ROOT_PATH /usr/arm-linux-gnueabihf ${ARMHF_EXTRA_ROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
