#!/usr/bin/env bash
# Builds the link fuzzer (tests/fuzz) with clang into ./build-fuzz and runs it
# for the given seconds (60 by default; a second argument runs that many
# processes) over a copy of the seed corpus and the kept regressions. Exits
# non-zero when a schedule of line events broke the link's invariant: the
# input and the smallest failing one found from it are left in
# build-fuzz/fuzz/artifacts/ (copy it into tests/fuzz/regressions/ under a
# name saying what it does, and link_schedule_tests runs it).
# VEXLOR_FUZZ_FORBID=mask leaves kinds of line events out (see link_fuzz.cpp).
set -euo pipefail
cd "$(dirname "$0")/.."
sekundy=${1:-60}
procesy=${2:-1}
if [ ! -f build-fuzz/build.ninja ]; then
  cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEXLOR_FUZZ=ON
fi
cmake --build build-fuzz -j"$(nproc)" --target link_fuzz

praca=build-fuzz/fuzz
rm -rf "$praca/corpus" "$praca/artifacts"
mkdir -p "$praca/corpus" "$praca/artifacts"
cp tests/fuzz/corpus/link/* "$praca/corpus/"
find tests/fuzz/regressions -type f ! -name '*.md' -exec cp {} "$praca/corpus/" \;
opcje=(-max_total_time="$sekundy" -max_len=1024 -timeout=20 -detect_leaks=0 -print_final_stats=1 -artifact_prefix="$praca/artifacts/")
if [ "$procesy" -gt 1 ]; then
  opcje+=(-fork="$procesy")
fi

log=$praca/log.txt
echo "link fuzzer: ${sekundy} s over the schedules in $praca/corpus (log: $log)"
if build-fuzz/bin/link_fuzz "${opcje[@]}" "$praca/corpus" >"$log" 2>&1; then
  przebiegi=$( (grep -oE 'stat::number_of_executed_units: [0-9]+|^#[0-9]+: ' "$log" || true) | grep -oE '[0-9]+' | sort -n | tail -1)
  echo "link fuzzer: ${przebiegi} schedules run, none broke the link's invariant"
  exit 0
fi

# The failing run's log (what happened, frame by frame) and what broke.
sed -n '/schedule of [0-9]* bytes/,/LINK INVARIANT BROKEN/p' "$log" | tail -n 400
grep -E 'ERROR: libFuzzer|ERROR: AddressSanitizer|SUMMARY' "$log" || tail -n 50 "$log"
minimum=$(( sekundy < 60 ? sekundy : 60 ))
for plik in "$praca"/artifacts/*; do
  [ -f "$plik" ] || continue
  build-fuzz/bin/link_fuzz -minimize_crash=1 -max_total_time="$minimum" -detect_leaks=0 \
    -exact_artifact_path="$plik.min" "$plik" >"$plik.min.log" 2>&1 || true
  echo "link fuzzer: failing schedule $plik; smallest failing one found from it: $plik.min"
done
exit 1
