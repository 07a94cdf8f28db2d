#!/usr/bin/env bash
# Tracker benchmark: builds the three programs of bench/ (in ./build, or in
# $BUILD_DIR) and runs them, printing one table with Orvane's headless host and
# a minimal reference tracker side by side, both measured in the same run over
# 127.0.0.1 on ephemeral ports:
#   - registrations per second absorbed without loss: paced steps of distinct
#     registrations, a fresh server each, counted in the listing afterwards;
#   - listing requests per second and their p50/p99 latency with 1,000 and
#     with 10,000 listed servers: 16 clients, 5 s per server and list size,
#     each request a connect, "HTRK" 00 01, the whole reply read, a close; the
#     two servers take turns in short rounds so both see the same machine;
#   - the server's own CPU time per registration and per listing request;
#   - resident memory (VmRSS) per stored entry over 50,000 registrations, and
#     again once the listing reply of that list is cached;
#   - whether both servers send the same reply bytes for the same list;
#   - PASS/FAIL: Orvane's listings/s at 1,000 servers >= half the reference's,
#     and Orvane's bytes per stored entry <= 600.
# Takes about a minute on two cores; progress goes to stderr, the table to
# stdout. Throughput figures move with whatever else the machine runs; the
# CPU-time and memory figures much less. Exit status: 0 when both targets are
# met, 3 when one is missed, 1 on failure. Extra arguments go to tracker_load
# (--seconds, --clients, --entries).
set -euo pipefail
cd "$(dirname "$0")/.."

build=${BUILD_DIR:-build}
targets=(orvane_bench_host reference_tracker tracker_load)
if [[ -f $build/CMakeCache.txt ]]; then
  # Keeps the folder's own choices; only makes sure the programs are there.
  cmake -S . -B "$build" -DORVANE_BUILD_BENCH=ON >/dev/null
else
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")
if [[ $type != Release && $type != RelWithDebInfo ]]; then
  echo "warning: $build is a '$type' build; figures of an unoptimised build mean little" >&2
fi
cmake --build "$build" -j2 --target "${targets[@]}"

exec "$build/bench/tracker_load" \
  --orvane "$build/bench/orvane_bench_host" \
  --reference "$build/bench/reference_tracker" "$@"
