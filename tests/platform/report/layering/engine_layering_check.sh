#!/usr/bin/env bash
# The report engine draws no widgets and knows nothing above it:
#   - no file of the engine's folder includes a widget header (Qt Widgets, Qt's print dialogs
#     and preview) nor a header of the report's widgets library;
#   - its quoted includes name only its own files and the platform folders below it;
#   - its files include each other one way (no loop: a file never includes, directly or through
#     others, a file that includes it back, counting a source and its header as one);
#   - the engine's target links no widgets.
#   engine_layering_check.sh <engine dir> <widgets library dir> <QtWidgets include dir>
#                            <engine link libraries...>
set -uo pipefail
engine=$1 widgets=$2 qtwidgets=$3; shift 3
links=("$@")
# Folders of the platform that the engine may use: they sit below it.
lower='^(io|base)/'
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

[ -d "$engine" ] || { echo "no engine folder: $engine"; exit 2; }
[ -d "$qtwidgets" ] || { echo "no QtWidgets include folder: $qtwidgets"; exit 2; }
declare -A widgetHeader=()
for header in "$qtwidgets"/*; do widgetHeader[$(basename "$header")]=1; done
for header in QAbstractPrintDialog QPrintDialog QPageSetupDialog QPrintPreviewDialog \
    QPrintPreviewWidget qabstractprintdialog.h qprintdialog.h qpagesetupdialog.h \
    qprintpreviewdialog.h qprintpreviewwidget.h; do
    widgetHeader[$header]=1
done
declare -A widgetsLibrary=()
if [ -d "$widgets" ]; then
    for header in "$widgets"/*.h; do
        [ -e "$header" ] && widgetsLibrary[$(basename "$header")]=1
    done
fi
widgetsFolder=$(basename "$widgets")

edges=$(mktemp); trap 'rm -f "$edges"' EXIT
while IFS= read -r -d '' file; do
    name=${file#"$engine"/}
    stem=${name%.*}
    echo "$stem $stem" >>"$edges"
    while IFS= read -r line; do
        target=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^>"]+)[>"].*/\1/' <<<"$line")
        if [[ $line =~ \<[^\>]+\> ]]; then
            if [[ $target == QtWidgets* || -n ${widgetHeader[$target]:-} ||
                  -n ${widgetHeader[${target#QtPrintSupport/}]:-} ]]; then
                fail "$name includes the widget header <$target>"
            fi
            continue
        fi
        if [[ $target == "$widgetsFolder"/* || -n ${widgetsLibrary[$target]:-} ]]; then
            fail "$name includes \"$target\" of the report's widgets library"
        elif [[ $target =~ $lower ]]; then
            :
        elif [ -e "$engine/$target" ]; then
            echo "$stem ${target%.*}" >>"$edges"
        else
            fail "$name includes \"$target\", which is neither the engine's nor below it"
        fi
    done < <(grep -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' "$file")
done < <(find "$engine" -maxdepth 1 -type f \( -name '*.h' -o -name '*.cpp' \) -print0)

if ! loop=$(tsort "$edges" 2>&1 >/dev/null) || [ -n "$loop" ]; then
    fail "the engine's files include each other in a loop:"
    sed 's/^/    /' <<<"$loop"
fi

for library in "${links[@]}"; do
    case $library in
        Qt6::Widgets | Qt::Widgets | *Qt6Widgets* | kavro_reportview)
            fail "the engine's target links $library" ;;
    esac
done

[ "$failures" -eq 0 ] && echo "ok   $engine"
[ "$failures" -eq 0 ]
