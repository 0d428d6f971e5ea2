# Shared by the scripts: package set-up and build helpers.
# shellcheck shell=bash

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
JOBS=${JOBS:-$(nproc)}
export JDK_HOME=${JDK_HOME:-/usr/lib/jvm/java-17-openjdk-amd64}

# Packages every build needs on the host.
HOST_PACKAGES=(g++ cmake ninja-build pkg-config googletest libgtest-dev libgmock-dev libbenchmark-dev
  openjdk-17-jdk-headless android-liblog-dev android-libcutils-dev libgoogle-glog-dev
  libfreetype-dev fonts-wqy-microhei libpng-dev locales)
# The demo's contact sheets (ImageMagick's montage, with a font for the
# frames' labels) and its closing table (column).
DEMO_PACKAGES=(imagemagick fonts-dejavu-core bsdextrautils)
# The armhf cross build and its emulated test run.
CROSS_PACKAGES=(g++-arm-linux-gnueabihf binutils-arm-linux-gnueabihf qemu-user-static)
ARMHF_PACKAGES=(android-liblog-dev:armhf android-libcutils-dev:armhf
  libgtest-dev:armhf libgmock-dev:armhf libbenchmark-dev:armhf libpng-dev:armhf)
# glog and gflags cannot be installed for two architectures at once: their
# armhf packages are unpacked into a root of their own (the toolchain file
# looks there, and the emulator's LD_LIBRARY_PATH points there).
ARMHF_UNPACKED=(libgoogle-glog0v6:armhf libgoogle-glog-dev:armhf libgflags2.2:armhf libgflags-dev:armhf)
ARMHF_ROOT="$ROOT/build/armhf-root"
# The fuzz smoke run, the lock-annotation build and the layout check.
FUZZ_PACKAGES=(clang libclang-rt-14-dev clang-format)

_apt_updated=0
_sudo() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

# ensure_packages PKG...: installs whichever of PKG are not installed yet.
# With APT_LOG set, apt's output goes to that file (and is shown when it
# fails) instead of the terminal.
ensure_packages() {
  local missing=()
  local p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "== installing: ${missing[*]}"
  if [ -n "${APT_LOG:-}" ]; then
    if ! APT_LOG="" _apt_install "${missing[@]}" >>"$APT_LOG" 2>&1; then
      cat "$APT_LOG"
      return 1
    fi
  else
    _apt_install "${missing[@]}"
  fi
}

_apt_install() {
  if [ $_apt_updated -eq 0 ]; then
    _sudo apt-get update -q
    _apt_updated=1
  fi
  _sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$@"
}

ensure_armhf() {
  if ! dpkg --print-foreign-architectures | grep -qx armhf; then
    _sudo dpkg --add-architecture armhf
    _apt_updated=0
  fi
  ensure_packages "${CROSS_PACKAGES[@]}" "${ARMHF_PACKAGES[@]}"
  [ -f "$ARMHF_ROOT/.unpacked" ] && return 0
  rm -rf "$ARMHF_ROOT"
  mkdir -p "$ARMHF_ROOT/debs"
  if ! (cd "$ARMHF_ROOT/debs" && apt-get download -q "${ARMHF_UNPACKED[@]}"); then
    _sudo apt-get update -q
    (cd "$ARMHF_ROOT/debs" && apt-get download -q "${ARMHF_UNPACKED[@]}")
  fi
  local deb
  for deb in "$ARMHF_ROOT"/debs/*.deb; do
    dpkg-deb -x "$deb" "$ARMHF_ROOT"
  done
  touch "$ARMHF_ROOT/.unpacked"
}

# configure DIR [CMAKE ARGS...]
configure() {
  local dir=$1
  shift
  cmake -S "$ROOT" -B "$ROOT/$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DJDK_HOME="$JDK_HOME" "$@"
}

# format_check: lists every tracked C and C++ source that differs from
# .clang-format and fails when there is one.
format_check() {
  local differ
  differ=$(git -C "$ROOT" ls-files -z '*.c' '*.cc' '*.cpp' '*.h' |
    (cd "$ROOT" && xargs -0 clang-format --dry-run 2>&1) |
    sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p' | sort -u)
  if [ -n "$differ" ]; then
    echo "These files differ from .clang-format (clang-format -i FILE lays them out):"
    printf '  %s\n' $differ
    return 1
  fi
  echo "every C and C++ source is laid out as .clang-format says"
}
