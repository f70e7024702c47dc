#!/usr/bin/env bash
# The module's dynamic symbol table holds exactly its three exports.
set -euo pipefail
module=$1
actual=$(nm -D --defined-only "$module" | awk '{print $3}' | sort | tr '\n' ' ')
expected="DBSync Ex_RFluxoCaixaDiarioRealizado LibExit "
if [ "$actual" != "$expected" ]; then
    echo "exports: expected [$expected] got [$actual]" >&2
    exit 1
fi
echo "exports: $actual"
