#!/usr/bin/env bash
# Reads the cases of each test program given (--gtest_list_tests) and names every parameterised
# case that reads as no words: named by its index alone ("/3"), or whose parameter prints as raw
# bytes ("24-byte object <…>"), which also end up in CTest's names. Exits 1 when any does.
#   scripts/check_test_names.sh build/ci/tests/test_core build/ci/tests/test_engine ...
set -euo pipefail

found=0
for program in "$@"; do
  if ! listing="$("$program" --gtest_list_tests 2>/dev/null)"; then
    echo "$program: cannot list its tests" >&2
    exit 2
  fi
  suite=""
  while IFS= read -r line; do
    if [[ "$line" != " "* ]]; then
      suite="${line%%#*}"
      suite="${suite%% *}"
      continue
    fi
    case="${line#  }"
    name="${case%%  #*}"
    reason=""
    if [[ "$name" =~ /[0-9]+$ ]]; then
      reason="named by its index: give the suite a name generator"
    elif [[ "$case" == *"GetParam() = "* && "$case" =~ [0-9]+-byte\ object ]]; then
      reason="its parameter prints as bytes: give the parameter a PrintTo"
    fi
    if [ -n "$reason" ]; then
      echo "$(basename "$program"): $suite$name: $reason"
      found=1
    fi
  done <<<"$listing"
done
exit "$found"
