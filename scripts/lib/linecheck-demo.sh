# shellcheck shell=bash
# What the linecheck demos on the simulated phone (demo-linecheck-*.sh) share:
# the runner's check, a run that keeps its fixture root, copying files out of
# that root, removing it, reading a result file, and telling each case's
# outcome. Sourced, not run; its
# name is outside demo-*.sh so that scripts/demo does not take it for a demo.

source "$(dirname "${BASH_SOURCE[0]}")/part-cases.sh"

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
# further ARGS; the runner's own output goes to DIR/lc_host.out, and its
# complaints to the terminal when it fails. Sets lc_demo_root to the kept
# root; fails, naming demo NAME, when there is none.
#   lc_demo_run NAME RUNNER DIR ARGS...
lc_demo_run() {
  local name=$1 runner=$2 dir=$3
  shift 3
  local log="$dir/lc_host.out"
  rm -f "$dir"/frame-*.png
  local rc=0
  "$runner" --out "$dir" --keep-root "$@" >"$log" 2>&1 || rc=$?
  lc_demo_root=$(sed -n 's/^lc_host: fixture root kept at //p' "$log" | tail -n 1)
  if [ "$rc" != 0 ]; then
    echo "$name: the simulated phone stopped early:" >&2
    grep '^lc_host: ' "$log" | grep -v 'fixture root kept at' | sed 's/^/  /' >&2
  fi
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

# The case in record ID of result file FILE, expected to pass (or WANT).
#   lc_demo_file_case TITLE FILE ID [WANT]
lc_demo_file_case() {
  demo_case "$1" "$(result_word "$(result_of "$2" "$3")")" "${4:-PASS}"
}

# The result a menu logged in LOG for its row TITLE ("> Test Lcd"), the Nth
# time it ran (default the first): the handler's result, 1 pass, 2 fail.
#   menu_result LOG TITLE [N]
menu_result() {
  awk -v title="<$2> consume time" -v n="${3:-1}" '
    /mmitest result=/ { sub(/.*mmitest result=/, ""); last = $0 }
    index($0, title) { if (++seen == n) { print last; exit } }' "$1"
}

# The case a menu ran as its row TITLE, as LOG tells, expected to pass.
#   lc_demo_menu_case LOG TITLE [N]
lc_demo_menu_case() {
  demo_case "${2#> }" "$(result_word "$(menu_result "$1" "$2" "${3:-1}")")" PASS
}
