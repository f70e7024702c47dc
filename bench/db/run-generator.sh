#!/usr/bin/env bash
# Times the demo-data generator at the default scale and at one million bank movements and
# prints the time and the size of each database.  Usage: bench/db/run-generator.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/../.."
build_dir=${1:-${KAVRO_BUILD_DIR:-build}}
cmake --build "$build_dir" --target kavro-demo-data >/dev/null
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export KAVRO_ROLE_PASSWORD=${KAVRO_ROLE_PASSWORD:-bench-only}
for args in "--scale 1" "--movements 1000000"; do
    start=$(date +%s.%N)
    # shellcheck disable=SC2086
    "$build_dir/bin/kavro-demo-data" --database "$scratch/db" --seed 1 --last-day 2026-06-30 $args \
        2>/dev/null
    end=$(date +%s.%N)
    size=$(du -sm "$scratch/db" | cut -f1)
    printf '%-22s %8.1f s %6s MB\n' "$args" "$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')" "$size"
done
