#!/usr/bin/env bash
# CPU time of the SQLite demo-data generator at growing sizes, in one run (a long run, not part
# of CI): each size over a span that keeps about a million bank movements a year (12 months up
# to 1M, 120 months for 10M), so a larger database is a longer history, not a busier day.
# Prints CPU, wall, size, and the CPU per row against the first size's (1.00x = linear).
#
# Usage: bench/db/run-generator.sh [BUILD_DIR]
#   KAVRO_GENERATOR_SIZES     bank movements, in order (default "100000 1000000")
#   KAVRO_GENERATOR_BASELINE  another build folder whose generator runs beside this one at each
#                             size (for a before/after ratio in the same run)
set -euo pipefail
cd "$(dirname "$0")/../.."
build_dir=${1:-${KAVRO_BUILD_DIR:-build}}
cmake --build "$build_dir" --target kavro-demo-data >/dev/null
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export KAVRO_ROLE_PASSWORD=${KAVRO_ROLE_PASSWORD:-bench-only}

run() { # LABEL BUILD MOVEMENTS
    local months=$(( $3 <= 1000000 ? 12 : ($3 * 12 + 999999) / 1000000 ))
    rm -rf "$scratch/db"
    /usr/bin/time -f '%U %S %e' -o "$scratch/time" "$2/bin/kavro-demo-data" --database "$scratch/db" \
        --seed 1 --last-day 2026-06-30 --months "$months" --movements "$3" 2>/dev/null
    read -r user sys wall <"$scratch/time"
    local cpu
    cpu=$(awk -v u="$user" -v s="$sys" 'BEGIN { print u + s }')
    printf '%-9s %9d movements, %3d months: CPU %8.1f s, wall %8.1f s, %6s MB' "$1" "$3" "$months" \
        "$cpu" "$wall" "$(du -sm "$scratch/db" | cut -f1)"
    echo "$cpu" >"$scratch/cpu.$1"
}

first=
for movements in ${KAVRO_GENERATOR_SIZES:-100000 1000000}; do
    run this "$build_dir" "$movements"
    per_row=$(awk -v c="$(cat "$scratch/cpu.this")" -v n="$movements" 'BEGIN { print c / n }')
    first=${first:-$per_row}
    awk -v p="$per_row" -v f="$first" 'BEGIN { printf ", CPU per row %.2fx the first size'"'"'s\n", p / f }'
    if [ -n "${KAVRO_GENERATOR_BASELINE:-}" ]; then
        run baseline "$KAVRO_GENERATOR_BASELINE" "$movements"
        awk -v b="$(cat "$scratch/cpu.baseline")" -v t="$(cat "$scratch/cpu.this")" \
            'BEGIN { printf ", baseline / this CPU %.2fx\n", b / t }'
    fi
done
