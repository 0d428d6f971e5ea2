# shellcheck shell=bash
# How a part of the demo tells its cases: one line each, in words, and a
# record that scripts/demo tallies in its closing table. Sourced, not run.

# The word of a result byte or of a handler's result: PASS, FAIL, NS (not
# supported) or NA (never run).
result_word() {
  case "$1" in
    1) echo PASS ;;
    2) echo FAIL ;;
    3) echo NS ;;
    *) echo NA ;;
  esac
}

# Tells one case: prints "  TITLE: STORY" (STORY defaults to the word GOT)
# and, when GOT is not the WANT the demo expects, says so and sets
# demo_differs. Lines are indented further by $demo_indent. Each case
# is also appended to $DEMO_CASES (got, want and
# title, tab-separated), which scripts/demo tallies.
#   demo_case TITLE GOT WANT [STORY]
demo_differs=0
demo_indent=""
demo_case() {
  local title=$1 got=$2 want=$3 story=${4:-$2}
  local line="  $demo_indent$title: $story"
  if [ "$got" != "$want" ]; then
    line+=" (expected $want)"
    demo_differs=1
  fi
  echo "$line"
  printf '%s\t%s\t%s\n' "$got" "$want" "$title" >>"${DEMO_CASES:-/dev/null}"
}

