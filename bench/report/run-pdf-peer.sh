#!/usr/bin/env bash
# The report engine's PDF writing against a plain QPdfWriter program drawing exactly the same
# items (texts, rules, filled boxes, the logo), in one run (a long run, not part of CI):
#   - CPU time of drawing the PDF: the median of the engine's drawings over the median of the
#     peer's, the two programs run alternately;
#   - bytes per page of each;
#   - both files pass `qpdf --check`, and `pdftotext` reads the same words from both;
#   - Python's ReportLab (Debian's python3-reportlab, for this script only) drawing the same
#     items, its texts in Helvetica (Liberation Sans's metrics, not embedded) and in Liberation
#     Sans embedded: its pages/s and bytes per page beside the engine's.
#
# Usage: bench/report/run-pdf-peer.sh [BUILD_DIR]
#   KAVRO_PEER_DATABASE  a Kavro database folder (default: 100,000 bank movements over 12 months
#                        generated in the scratch folder)
#   KAVRO_PEER_DAYS      days of the report (default 365: the 175-page analytical report)
#   KAVRO_PEER_ROUNDS    alternations of the two programs (default 3), each drawing 3 times
#   KAVRO_PEER_OUT       folder for the files and figures (default: a new temporary folder, kept)
set -euo pipefail
cd "$(dirname "$0")/../.."
build_dir=${1:-${KAVRO_BUILD_DIR:-build}}
out=${KAVRO_PEER_OUT:-$(mktemp -d /tmp/kavro-pdf-peer.XXXXXX)}
mkdir -p "$out"
days=${KAVRO_PEER_DAYS:-365}
rounds=${KAVRO_PEER_ROUNDS:-3}
export QT_QPA_PLATFORM=offscreen
export KAVRO_ROLE_PASSWORD=${KAVRO_ROLE_PASSWORD:-bench-only}

command -v qpdf >/dev/null || apt-get install -y qpdf >/dev/null
/usr/bin/python3 -c 'import reportlab' 2>/dev/null || apt-get install -y python3-reportlab >/dev/null
cmake --build "$build_dir" --target cash_flow_pdf_engine pdf_peer kavro-demo-data >/dev/null

database=${KAVRO_PEER_DATABASE:-}
if [ -z "$database" ]; then
    database=$out/db
    [ -d "$database" ] || "$build_dir/bin/kavro-demo-data" --database "$database" --seed 1 \
        --last-day 2026-06-30 --months 12 --movements 100000 2>/dev/null
fi

# Each run lays the report out anew, with its own print time: the words are compared with the
# PDF of the run that dumped the items.
engine() {
    "$build_dir/bin/cash_flow_pdf_engine" --database "$database" --days "$days" --rounds 3 "$@"
}
peer() { "$build_dir/bin/pdf_peer" "$out/items" "$out/peer.pdf" --rounds 3; }
reportlab() { /usr/bin/python3 bench/report/reportlab_peer.py "$out/items" "$@" --rounds 3; }

engine --pdf "$out/engine.pdf" --dump "$out/items" >"$out/engine.0.txt"
: >"$out/engine.txt"
: >"$out/peer.txt"
: >"$out/reportlab.txt"
: >"$out/reportlab-embedded.txt"
for ((i = 1; i <= rounds; i++)); do
    engine --pdf "$out/engine-timed.pdf" >>"$out/engine.txt"
    peer >>"$out/peer.txt"
    reportlab "$out/reportlab.pdf" >>"$out/reportlab.txt"
    reportlab "$out/reportlab-embedded.pdf" --embed >>"$out/reportlab-embedded.txt"
done

median() { grep -o 'draw_cpu_ms=[0-9.]*' "$1" | cut -d= -f2 | sort -n | awk '{ v[NR] = $1 }
    END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
field() { grep -o "$2=[0-9]*" "$1" | tail -1 | cut -d= -f2; }

pages=$(field "$out/engine.0.txt" pages)
engine_ms=$(median "$out/engine.txt")
peer_ms=$(median "$out/peer.txt")
engine_bytes=$(stat -c %s "$out/engine.pdf")
peer_bytes=$(stat -c %s "$out/peer.pdf")
reportlab_ms=$(median "$out/reportlab.txt")
reportlab_embedded_ms=$(median "$out/reportlab-embedded.txt")
reportlab_bytes=$(stat -c %s "$out/reportlab.pdf")
reportlab_embedded_bytes=$(stat -c %s "$out/reportlab-embedded.pdf")

qpdf --check "$out/engine.pdf" >/dev/null
qpdf --check "$out/peer.pdf" >/dev/null
qpdf --check "$out/reportlab.pdf" >/dev/null
qpdf --check "$out/reportlab-embedded.pdf" >/dev/null
words() { pdftotext -raw "$1" - | tr -s ' \n\f' '\n\n\n' | sort; }
if ! diff <(words "$out/engine.pdf") <(words "$out/peer.pdf") >"$out/words.diff"; then
    echo "the two PDFs read differently: $out/words.diff" >&2
    exit 1
fi

{
    printf '%s pages, %s items; drawing CPU, median of %d:\n' "$pages" \
        "$(field "$out/engine.0.txt" items)" $((rounds * 3))
    awk -v e="$engine_ms" -v p="$peer_ms" -v n="$pages" 'BEGIN {
        printf "  engine %8.1f ms (%5.1f pages/s)\n  peer   %8.1f ms (%5.1f pages/s)\n", e, n * 1000 / e, p, n * 1000 / p
        printf "  engine / peer CPU: %.2fx\n", e / p }'
    awk -v e="$engine_ms" -v r="$reportlab_ms" -v m="$reportlab_embedded_ms" -v n="$pages" 'BEGIN {
        printf "  ReportLab, Helvetica         %8.1f ms (%5.1f pages/s)\n", r, n * 1000 / r
        printf "  ReportLab, Liberation Sans   %8.1f ms (%5.1f pages/s)\n", m, n * 1000 / m
        printf "  engine pages/s over ReportLab: %.2fx (Helvetica), %.2fx (embedded)\n", r / e, m / e }'
    awk -v e="$engine_bytes" -v p="$peer_bytes" -v n="$pages" 'BEGIN {
        printf "bytes per page: engine %.2f KB, peer %.2f KB, engine / peer %.2fx\n", e / n / 1024, p / n / 1024, e / p }'
    awk -v r="$reportlab_bytes" -v m="$reportlab_embedded_bytes" -v n="$pages" 'BEGIN {
        printf "bytes per page: ReportLab %.2f KB (Helvetica), %.2f KB (embedded)\n", r / n / 1024, m / n / 1024 }'
    echo "qpdf --check: all four pass; pdftotext: the engine's and the peer's words the same"
} | tee "$out/ratios.txt"
