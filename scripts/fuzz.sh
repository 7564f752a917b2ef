#!/usr/bin/env bash
# Builds the fuzz preset and runs every fuzz target for SECONDS each (default 20), two at a time,
# from its checked-in seeds. New inputs go to build/fuzz/corpus/<target>, crashes to
# build/fuzz/artifacts/; any crash, leak or undefined behaviour fails the run.
#   scripts/fuzz.sh [SECONDS] [TARGET...]      FUZZ_JOBS=n runs n targets at once
set -euo pipefail
cd "$(dirname "$0")/.."

# One line per target (fuzz/<target>.cpp, seeds in fuzz/corpus/<target>/).
TARGETS=(
  level_fuzz
  prefs_row_fuzz
  config_app_fuzz
  config_challenges_fuzz
  config_events_fuzz
  config_level_hud_fuzz
  config_level_map_fuzz
  config_levels_fuzz
  config_offer_panels_fuzz
  config_rewards_fuzz
  config_ads_fuzz
  countdown_record_fuzz
  remote_document_fuzz
  ltv_json_fuzz
  event_line_fuzz
  ads_sandbox_profile_fuzz
)

seconds="${1:-20}"
shift || true
[ $# -gt 0 ] && TARGETS=("$@")
jobs="${FUZZ_JOBS:-2}"

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

out=build/fuzz
mkdir -p "$out/artifacts" "$out/logs"
run() {
  local t="$1"
  local dict=()
  [ -f "fuzz/$t.dict" ] && dict=(-dict="fuzz/$t.dict")
  [ ${#dict[@]} -eq 0 ] && [ -f fuzz/json.dict ] && [[ "$t" != prefs_* ]] && dict=(-dict=fuzz/json.dict)
  mkdir -p "$out/corpus/$t"
  if ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$out/fuzz/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$out/artifacts/$t-" "${dict[@]}" "$out/corpus/$t" "fuzz/corpus/$t" \
    >"$out/logs/$t.log" 2>&1; then
    echo "fuzz: $t clean ($(grep -a -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$out/logs/$t.log" | grep -o '[0-9]*$') runs in ${seconds} s)"
  else
    echo "fuzz: $t FAILED; the log is $out/logs/$t.log:" >&2
    grep -a -E "ERROR|runtime error|SUMMARY|Test unit written" "$out/logs/$t.log" | head -20 >&2
    return 1
  fi
}

status="$(mktemp -d)"
trap 'rm -rf "$status"' EXIT
for t in "${TARGETS[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  (run "$t" && rc=0 || rc=$?; echo "$rc" >"$status/$t") &
done
wait
failed=0
for t in "${TARGETS[@]}"; do
  [ "$(cat "$status/$t" 2>/dev/null)" = 0 ] || failed=1
done
exit "$failed"
