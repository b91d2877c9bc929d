#!/usr/bin/env bash
# make fuzz: builds the libFuzzer targets in build-fuzz/ with clang++ and runs
# each for FUZZ_SECONDS (default 30) from its seed corpus under fuzz/corpus/.
# New inputs go to build-fuzz/corpus/<target>/, crashes to
# build-fuzz/artifacts/; the committed seeds are not changed. Replay a crash
# with: build-fuzz/fuzz/<target> <file>
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-30}
jobs=$(nproc 2>/dev/null || echo 2)
targets="fuzz_log_record fuzz_report_reader fuzz_ask fuzz_history fuzz_check fuzz_agree"

command -v clang++ >/dev/null || { echo "fuzz: clang++ is missing (apt-get install clang libclang-rt-14-dev)"; exit 1; }
[ -f build-fuzz/CMakeCache.txt ] ||
  cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DPELD_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
# PELD_WERROR=ON (make fuzz WERROR=ON): every compiler warning fails the build.
werror=${PELD_WERROR:-}
if [ -n "$werror" ] && ! grep -q "^PELD_WERROR:BOOL=$werror\$" build-fuzz/CMakeCache.txt; then
  cmake -S . -B build-fuzz -DPELD_WERROR="$werror" >/dev/null
fi
# shellcheck disable=SC2086
cmake --build build-fuzz -j "$jobs" --target $targets >/dev/null

root=$PWD/build-fuzz
mkdir -p "$root/artifacts"
failed=""
for t in $targets; do
  mkdir -p "$root/corpus/$t"
  # libFuzzer watches for a slow input with SIGALRM; fuzz_agree runs a whole
  # peld batch, which takes the signals that end a run (SIGALRM among them)
  # to give its files up cleanly, and so would end with 142 at the watch's
  # tick. That target runs without the watch.
  timeout=10
  [ "$t" = fuzz_agree ] && timeout=0
  echo "fuzz: $t for ${seconds} s"
  if ! ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
      "$root/fuzz/$t" -max_total_time="$seconds" -timeout="$timeout" -print_final_stats=1 \
      -artifact_prefix="$root/artifacts/$t-" "$root/corpus/$t" "$PWD/fuzz/corpus/$t" \
      >"$root/$t.log" 2>&1; then
    failed="$failed $t"
    tail -40 "$root/$t.log"
  else
    grep -E '^stat::(number_of_executed_units|new_units_added)' "$root/$t.log" | tr '\n' ' '
    echo
  fi
done
if [ -n "$failed" ]; then
  echo "fuzz: failed:$failed (inputs in build-fuzz/artifacts/)"
  exit 1
fi
echo "fuzz: all targets ran clean"
