#!/usr/bin/env bash
# make bench: peld's whole log cycle on a log at the limits, against the floor;
# peld batch against the floor and the piped cycle; then peld page against
# peld export on a year of report files; then page, export and table on 5000
# report files of 150 stations against cat; then batch --month against a
# plain batch on the month's lines, and split against its durable floor.
# Every ratio is printed beside its target.
#
#   BENCH_RUNS     rounds of runs, one of each kind a round (default 7; the medians are printed)
#   BENCH_RECORDS  records of the large log (default 100000, the line limit)
#   BENCH_SEED     the generator's seed (default 1)
#   BENCH_LENIENT  set: print the figures even when peld does not go through
#                  the whole scripted cycle or its report file differs from
#                  the independent count (bench/expected_report.py)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${BENCH_RUNS:-7}
records=${BENCH_RECORDS:-100000}
seed=${BENCH_SEED:-1}
jobs=$(nproc 2>/dev/null || echo 2)

[ -f build-bench/CMakeCache.txt ] ||
  cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DPELD_BENCH=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build build-bench -j "$jobs" >/dev/null

scratch=$(mktemp -d "${TMPDIR:-/tmp}/peld-bench-XXXXXX")
trap 'rm -rf "$scratch"' EXIT

start=$(date +%s.%N)
python3 bench/make_log.py "$scratch/large.log" --records "$records" --seed "$seed"
end=$(date +%s.%N)
python3 bench/make_log.py "$scratch/small.log" --records $((records / 10)) --seed "$seed"
size=$(stat -c %s "$scratch/large.log")
awk -v r="$records" -v s="$size" -v a="$start" -v b="$end" 'BEGIN {
  printf "log: %d records over 100 stations, %.1f MB, generated in %.2f s\n", r, s / 1048576, b - a }'

# A script whose targets are not all met ends with status 1: the others still
# run, and make bench ends with 1.
missed=0
python3 bench/measure.py --peld "$PWD/build-bench/peld" --floor "$PWD/build-bench/bench/peld_floor" \
  --layer-floor "$PWD/build-bench/bench/peld_layer_floor" \
  --measure "$PWD/build-bench/bench/peld_measured_run" \
  --log "$scratch/large.log" --small-log "$scratch/small.log" --scratch "$scratch" --runs "$runs" || missed=1

python3 bench/export_page.py --peld "$PWD/build-bench/peld" --measure "$PWD/build-bench/bench/peld_measured_run" \
  --scratch "$scratch" --runs "$runs" || missed=1

python3 bench/year.py --peld "$PWD/build-bench/peld" --measure "$PWD/build-bench/bench/peld_measured_run" \
  --scratch "$scratch" --runs "$runs" || missed=1

python3 bench/periods.py --peld "$PWD/build-bench/peld" --measure "$PWD/build-bench/bench/peld_measured_run" \
  --split-floor "$PWD/build-bench/bench/peld_split_floor" \
  --scratch "$scratch" --runs "$runs" --records "$records" || missed=1
exit "$missed"
