#!/usr/bin/env bash
# Every public header compiles on its own from the include folder alone: the C headers with a
# plain C compiler (and as C++), the engine's C++ headers with only Qt's include folders added.
#   public_headers_check.sh <C compiler> <C++ compiler> <include dir> [Qt include dir...]
set -uo pipefail
cc=$1 cxx=$2 include=$3; shift 3
qt=(); for dir in "$@"; do qt+=(-I "$dir"); done
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
failures=0
compile() { # header, compiler and flags...
    local header=$1; shift
    printf '#include "%s"\n#include "%s"\n' "$header" "$header" >"$work/unit"
    if out=$("$@" -fsyntax-only -Wall -Wextra -Werror -I "$include" "$work/unit" 2>&1); then
        echo "ok   $header ($1)"
    else
        echo "FAIL $header ($1):"; echo "$out" | head -20; failures=$((failures + 1))
    fi
}
cd "$include" || exit 1
for header in kavro/*.h; do
    compile "$header" "$cc" -x c -std=c99 -pedantic
    compile "$header" "$cxx" -x c++ -std=c++20
done
for header in dbe/*.h; do
    compile "$header" "$cxx" -x c++ -std=c++20 -fPIC "${qt[@]}"
done
[ "$failures" -eq 0 ]
