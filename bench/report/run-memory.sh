#!/usr/bin/env bash
# Peak memory of the headless runner writing the cash-flow PDF (a long run, not part of CI):
# the 31-day and the 365-day report, analytical with every day column, on one generated SQLite
# database, measured with /usr/bin/time -v (maximum resident set size).
#
# Usage: bench/report/run-memory.sh [BUILD_DIR]
#   KAVRO_MEMORY_DATABASE   a Kavro database folder (default: KAVRO_MEMORY_MOVEMENTS bank
#                           movements over 12 months up to 2026-06-30, generated in the scratch
#                           folder)
#   KAVRO_MEMORY_MOVEMENTS  default 1000000
#   KAVRO_MEMORY_OUT        folder for the files and figures (default: a new temporary folder)
set -euo pipefail
cd "$(dirname "$0")/../.."
build_dir=${1:-${KAVRO_BUILD_DIR:-build}}
out=${KAVRO_MEMORY_OUT:-$(mktemp -d /tmp/kavro-memory.XXXXXX)}
mkdir -p "$out"
export QT_QPA_PLATFORM=offscreen
export KAVRO_ROLE_PASSWORD=${KAVRO_ROLE_PASSWORD:-bench-only}
cmake --build "$build_dir" --target kavro-fluxo-caixa kavro-demo-data >/dev/null

database=${KAVRO_MEMORY_DATABASE:-}
if [ -z "$database" ]; then
    database=$out/db
    [ -d "$database" ] || "$build_dir/bin/kavro-demo-data" --database "$database" --seed 1 \
        --last-day 2026-06-30 --months 12 --movements "${KAVRO_MEMORY_MOVEMENTS:-1000000}" \
        2>/dev/null
fi

for days in 31 365; do
    from=$(date -d "2026-06-30 - $((days - 1)) days" +%Y-%m-%d)
    /usr/bin/time -v "$build_dir/bin/kavro-fluxo-caixa" --database "$database" --quiet \
        --from "$from" --to 2026-06-30 --format analitico --day-columns \
        --output "$out/fluxo-$days.pdf" 2>"$out/time-$days.txt"
    pages=$(pdfinfo "$out/fluxo-$days.pdf" | awk '/^Pages:/ { print $2 }')
    awk -v d="$days" -v p="$pages" '/Maximum resident set size/ { kb = $NF }
        /User time/ { u = $NF } /System time/ { s = $NF } /Elapsed \(wall clock\)/ { w = $NF }
        END { printf "%3d days, %5d pages: peak RSS %6.1f MB, CPU %.2f s, wall %s\n", d, p, kb / 1024, u + s, w }' \
        "$out/time-$days.txt"
done | tee "$out/memory.txt"
