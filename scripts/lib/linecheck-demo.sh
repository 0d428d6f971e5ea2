# shellcheck shell=bash
# What the linecheck demos on the simulated phone (demo-linecheck-*.sh) share:
# the runner's check, a run that keeps its fixture root, copying files out of
# that root, removing it, and reading a result file. Sourced, not run; its
# name is outside demo-*.sh so that scripts/demo does not take it for a demo.

# Prints the path of the host runner; fails, naming demo NAME, when it was
# not built.
#   runner=$(lc_demo_runner NAME)
lc_demo_runner() {
  local runner="$BUILD/tools/lc_host/linecheck_host"
  if [ ! -x "$runner" ]; then
    echo "$1: $runner was not built (libpng missing?)" >&2
    return 1
  fi
  echo "$runner"
}

# Runs RUNNER with its output in DIR, keeping its fixture root, with the
# further ARGS; the runner's output goes to the terminal and DIR/lc_host.out.
# Sets lc_demo_root to the kept root; fails, naming demo NAME, when there is
# none.
#   lc_demo_run NAME RUNNER DIR ARGS...
lc_demo_run() {
  local name=$1 runner=$2 dir=$3
  shift 3
  local log="$dir/lc_host.out"
  "$runner" --out "$dir" --keep-root "$@" | tee "$log"
  lc_demo_root=$(sed -n 's/^lc_host: fixture root kept at //p' "$log" | tail -n 1)
  if [ -z "$lc_demo_root" ] || [ ! -d "$lc_demo_root/productinfo" ]; then
    echo "$name: the runner did not keep its fixture root" >&2
    return 1
  fi
}

# Copies the files at the paths PATH... below the kept root ROOT into DIR.
#   lc_demo_copy ROOT DIR PATH...
lc_demo_copy() {
  local root=$1 dir=$2
  shift 2
  cp "${@/#/$root/}" "$dir/"
}

# Removes the kept root ROOT, only when it is one the runner made.
lc_demo_remove_root() {
  case "$1" in
    */lcroot.*) rm -rf -- "$1" ;;
  esac
}

# The result byte of record N of result file FILE: file offset 4 * N + 3
# (1 pass, 2 fail).
#   result_of FILE N
result_of() { od -An -tu1 -j $((4 * $2 + 3)) -N1 "$1" | tr -d ' '; }
