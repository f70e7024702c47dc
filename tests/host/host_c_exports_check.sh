#!/usr/bin/env bash
# The C interface library's dynamic symbol table holds its kavro_host_* functions and nothing
# else (no engine, Qt or standard-library symbol that a host could bind to by accident).
set -euo pipefail
library=$1 header=$2
actual=$(nm -D --defined-only "$library" | awk '{print $3}' | sort | tr '\n' ' ')
expected=$(grep -o '\bkavro_host_[a-z_]*(' "$header" | tr -d '(' | sort -u | tr '\n' ' ')
if [ -z "$expected" ] || [ "$actual" != "$expected" ]; then
    echo "exports: expected [$expected] got [$actual]" >&2
    exit 1
fi
echo "exports: $actual"
