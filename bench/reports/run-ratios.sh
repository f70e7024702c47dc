#!/usr/bin/env bash
# The cash-flow report against its floor, on both servers (a long run, not part of CI):
#   - for 100,000 and 1,000,000 bank movements over 12 months and periods of 31 and 365 days:
#     the time of the whole PDF divided by the time of the floor statement (the plain sum of the
#     period's movements by item and day from the four movement sources) measured in the same
#     run;
#   - the year's movements read with every day marked in the day summary against none marked;
#   - the same 31-day report on a database 12 times larger (one month of movements against
#     twelve months at the same density): the time on the larger divided by the time on the
#     smaller.
# Query plans of the statements are kept beside the figures.
#
# Usage: bench/reports/run-ratios.sh [BUILD_DIR]
#   KAVRO_RATIO_SIZES    movement counts (default "100000 1000000")
#   KAVRO_RATIO_REPETITIONS  runs of each benchmark, of which the median counts (default 5)
#   KAVRO_PG_CONNINFO    a PostgreSQL server to use as its superuser (default: a throwaway
#                        cluster started by scripts/pgcluster and removed at the end)
#   KAVRO_RATIO_OUT      folder for the results (default: a new temporary folder, kept)
#   KAVRO_BENCH_ACCOUNTS accounts in the cash flow (default 1: the demo's own accounts, as the
#                        headless runner sees them; the benchmark pads the database up to it)
set -euo pipefail
cd "$(dirname "$0")/../.."
build_dir=${1:-${KAVRO_BUILD_DIR:-build}}
sizes=${KAVRO_RATIO_SIZES:-100000 1000000}
out=${KAVRO_RATIO_OUT:-$(mktemp -d /tmp/kavro-ratios.XXXXXX)}
mkdir -p "$out"
cmake --build "$build_dir" --target reports_cash_flow_bench kavro-demo-data kavro-demo-data-pg \
    >/dev/null
export KAVRO_ROLE_PASSWORD=${KAVRO_ROLE_PASSWORD:-bench-only}
export QT_QPA_PLATFORM=offscreen
export KAVRO_BENCH_ACCOUNTS=${KAVRO_BENCH_ACCOUNTS:-1}

started_cluster=
if [ -z "${KAVRO_PG_CONNINFO:-}" ]; then
    env_file=$(scripts/pgcluster start)
    # shellcheck disable=SC1090
    . "$env_file"
    started_cluster=$KAVRO_PG_DIR
fi
cleanup() {
    rm -rf "$out/db"
    if [ -n "$started_cluster" ]; then scripts/pgcluster stop "$started_cluster" >/dev/null; fi
}
trap cleanup EXIT

# A conninfo naming another database of the same server.
conninfo_for() { printf '%s dbname=%s' "$KAVRO_PG_CONNINFO" "$1"; }
psql_admin() { psql "$KAVRO_PG_CONNINFO" -v ON_ERROR_STOP=1 -qAt "$@"; }

# generate NAME MOVEMENTS MONTHS: an SQLite folder and a PostgreSQL database of the same rows.
generate() {
    local name=$1 movements=$2 months=$3
    rm -rf "$out/db/$name"
    "$build_dir/bin/kavro-demo-data" --database "$out/db/$name" --seed 1 --last-day 2026-06-30 \
        --months "$months" --movements "$movements" 2>/dev/null
    psql_admin -c "DROP DATABASE IF EXISTS $name" -c "CREATE DATABASE $name"
    "$build_dir/bin/kavro-demo-data-pg" --conninfo "$(conninfo_for "$name")" --seed 1 \
        --last-day 2026-06-30 --months "$months" --movements "$movements" 2>/dev/null
}

# bench NAME FILTER [OUT]: runs the benchmarks on one generated pair, each
# $KAVRO_RATIO_REPETITIONS times (default 5; the median counts); JSON to $out/OUT.json (OUT
# defaults to NAME).
bench() {
    local name=$1 filter=$2 result=${3:-$1}
    KAVRO_BENCH_DATABASE="$out/db/$name" KAVRO_BENCH_PG_CONNINFO="$(conninfo_for "$name")" \
        nice -n 5 "$build_dir/bin/reports_cash_flow_bench" --benchmark_filter="$filter" \
        --benchmark_repetitions="${KAVRO_RATIO_REPETITIONS:-5}" \
        --benchmark_report_aggregates_only=true \
        --benchmark_format=json --benchmark_out="$out/$result.json" >"$out/$result.plans.txt" 2>&1
}

# time of one benchmark in a JSON result, in milliseconds: real time, or with a third argument
# "cpu" the process's CPU time (the whole cost on SQLite, which runs in the process; on a shared
# machine wall time also counts the waits for a core)
time_of() {
    /usr/bin/python3 -c '
import json, sys
field = "cpu_time" if len(sys.argv) > 3 else "real_time"
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("aggregate_name", "median") != "median":
        continue
    if b["run_name"] == sys.argv[2] or b["run_name"].startswith(sys.argv[2] + "/"):
        print(b[field]); break
else:
    sys.exit("no benchmark " + sys.argv[2])' "$@"
}
# " (CPU a / b ms = r)" for SQLite, nothing for PostgreSQL, whose work is the server's
cpu_note() {
    local backend=$1 file_a=$2 name_a=$3 file_b=$4 name_b=$5
    [ "$backend" = SQLite ] || return 0
    local a b
    a=$(time_of "$file_a" "$name_a" cpu)
    b=$(time_of "$file_b" "$name_b" cpu)
    printf ' (CPU %.0f / %.0f ms = %sx)' "$a" "$b" "$(ratio "$a" "$b")"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

report="$out/ratios.txt"
: >"$report"
for n in $sizes; do
    name=kavro_ratio_$n
    generate "$name" "$n" 12
    bench "$name" '^(Floor|Report_WholePdf|Q_Relatorio_Marked/.*/365days)'
    for backend in SQLite PostgreSQL; do
        for days in 31 365; do
            floor=$(time_of "$out/$name.json" "Floor/$backend/${days}days")
            pdf=$(time_of "$out/$name.json" "Report_WholePdf/$backend/${days}days")
            printf '%-10s %8s movements %3s days: whole PDF %9.0f ms / floor %9.0f ms = %sx%s\n' \
                "$backend" "$n" "$days" "$pdf" "$floor" "$(ratio "$pdf" "$floor")" \
                "$(cpu_note "$backend" "$out/$name.json" "Report_WholePdf/$backend/${days}days" \
                    "$out/$name.json" "Floor/$backend/${days}days")" | tee -a "$report"
        done
        # Every day of the year marked (read from the movement tables) against none marked
        # (read from the summary), the movements' reading as a run does it.
        every=$(time_of "$out/$name.json" "Q_Relatorio_Marked/$backend/365days/every")
        none=$(time_of "$out/$name.json" "Q_Relatorio_Marked/$backend/365days/none")
        printf '%-10s %8s movements 365 days: every day marked %9.0f ms / none %9.0f ms = %sx%s\n' \
            "$backend" "$n" "$every" "$none" "$(ratio "$every" "$none")" \
            "$(cpu_note "$backend" "$out/$name.json" "Q_Relatorio_Marked/$backend/365days/every" \
                "$out/$name.json" "Q_Relatorio_Marked/$backend/365days/none")" | tee -a "$report"
    done

    # One month at the same density as the twelve above; both reports timed again one after
    # the other, so that both see the same load of the machine.
    small=kavro_ratio_${n}_month
    generate "$small" $((n / 12)) 1
    bench "$name" '^Report_WholePdf/.*/31days' "${name}_31days"
    bench "$small" '^Report_WholePdf/.*/31days'
    for backend in SQLite PostgreSQL; do
        big=$(time_of "$out/${name}_31days.json" "Report_WholePdf/$backend/31days")
        one=$(time_of "$out/$small.json" "Report_WholePdf/$backend/31days")
        printf '%-10s 31 days on 12 months (%s movements) / on 1 month (%s): %9.0f / %9.0f ms = %sx%s\n' \
            "$backend" "$n" $((n / 12)) "$big" "$one" "$(ratio "$big" "$one")" \
            "$(cpu_note "$backend" "$out/${name}_31days.json" "Report_WholePdf/$backend/31days" \
                "$out/$small.json" "Report_WholePdf/$backend/31days")" | tee -a "$report"
    done
    psql_admin -c "DROP DATABASE IF EXISTS $small" -c "DROP DATABASE IF EXISTS $name"
done
echo "results and query plans in $out"
