#!/usr/bin/env bash
# Eight headless report runs at once against one PostgreSQL server and one demo database, each
# for other companies and another period; every report must equal the same run made alone.
# Prints the time alone, the time of the eight together and the throughput.
#
# Usage: bench/reports/run-concurrent.sh CONNINFO [BUILD_DIR]
#   CONNINFO names a database that kavro-demo-data-pg filled with --last-day 2026-06-30 (for
#   instance: kavro-demo-data-pg --conninfo "$CONNINFO" --last-day 2026-06-30 --movements 100000).
#   The runs connect as that login; it must be a member of kavro_user.
set -euo pipefail
cd "$(dirname "$0")/../.."
conninfo=${1:?usage: $0 CONNINFO [BUILD_DIR]}
build_dir=${2:-${KAVRO_BUILD_DIR:-build}}
runner="$build_dir/bin/kavro-fluxo-caixa"
[ -x "$runner" ] || cmake --build "$build_dir" --target kavro-fluxo-caixa >/dev/null
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Companies and periods of the eight runs: different companies, periods and formats.
runs=(
    "--companies 1 --from 2026-01-01 --to 2026-01-31 --format analitico"
    "--companies 2 --from 2026-02-01 --to 2026-03-31 --format analitico"
    "--companies 3,4 --from 2026-03-10 --to 2026-04-09 --format sintetico --day-columns"
    "--companies 5 --from 2025-12-01 --to 2026-02-28 --format analitico"
    "--companies 1,2 --from 2026-04-01 --to 2026-06-30 --format sintetico"
    "--companies 6 --from 2026-05-01 --to 2026-05-31 --format analitico"
    "--from 2026-06-01 --to 2026-06-30 --format analitico"
    "--companies 2,5 --from 2025-07-01 --to 2025-09-30 --format sintetico --day-columns"
)

# The text of a report without what changes from one run to the next (the print time).
report_text() {
    pdftotext -layout "$1" - | sed -E 's#[0-9]{2}/[0-9]{2}/[0-9]{4} [0-9]{2}:[0-9]{2}(:[0-9]{2})?#<data e hora>#g'
}

run_one() { # index, output folder
    local i=$1 out=$2
    # shellcheck disable=SC2086
    "$runner" --pg "$conninfo" ${runs[$i]} --quiet --output "$out/run$i.pdf" \
        --xlsx "$out/run$i.xlsx" 2>"$out/run$i.log" || {
        echo "run $i failed:" >&2
        cat "$out/run$i.log" >&2
        return 1
    }
}

now() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", b - a }'; }

mkdir -p "$scratch/alone" "$scratch/together"
start=$(now)
for i in "${!runs[@]}"; do run_one "$i" "$scratch/alone"; done
alone=$(elapsed "$start" "$(now)")

start=$(now)
pids=()
for i in "${!runs[@]}"; do
    run_one "$i" "$scratch/together" &
    pids+=($!)
done
failed=0
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
together=$(elapsed "$start" "$(now)")
[ "$failed" -eq 0 ] || exit 1

differ=0
for i in "${!runs[@]}"; do
    for kind in alone together; do
        report_text "$scratch/$kind/run$i.pdf" >"$scratch/$kind/run$i.txt"
        unzip -p "$scratch/$kind/run$i.xlsx" xl/worksheets/sheet1.xml >"$scratch/$kind/run$i.xml"
        if [ ! -s "$scratch/$kind/run$i.txt" ] || [ ! -s "$scratch/$kind/run$i.xml" ]; then
            echo "run $i ($kind): the report or its rows could not be read" >&2
            exit 1
        fi
    done
    if ! cmp -s "$scratch/alone/run$i.txt" "$scratch/together/run$i.txt" ||
        ! cmp -s "$scratch/alone/run$i.xml" "$scratch/together/run$i.xml"; then
        echo "run $i (${runs[$i]}): the concurrent report differs from the one made alone" >&2
        differ=1
    fi
done

printf 'one after the other: %8s s\n' "$alone"
printf 'eight at once:       %8s s\n' "$together"
awk -v n="${#runs[@]}" -v a="$alone" -v t="$together" \
    'BEGIN { printf "throughput:          %8.2f reports/s alone, %.2f reports/s together (%.2fx)\n", n / a, n / t, a / t }'
if [ "$differ" -eq 0 ]; then
    echo "every concurrent report equals the same run alone"
fi
exit "$differ"
