#!/usr/bin/env bash
# The demo host creates a demo database, loads the module, binds it to its session and shuts it
# down cleanly; a missing database or module gives a clear message and a failing exit code.
set -uo pipefail
host=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/run" KAVRO_ROLE_PASSWORD=SMOKE-ROLE-PASSWORD
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
# The host's own texts follow --language, else the environment: Portuguese here unless asked.
export LC_ALL=C
unset LANGUAGE
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
failures=0
check() { # name, expected exit code, expected text, command...
    local name=$1 code=$2 text=$3; shift 3
    local out rc
    out=$("$@" 2>&1); rc=$?
    if [ "$rc" -ne "$code" ] || ! grep -qF -- "$text" <<<"$out"; then
        echo "FAIL $name: exit $rc, output: $out"; failures=$((failures + 1))
    else
        echo "ok   $name"
    fi
}
check "creates, binds and releases" 0 "módulo carregado, ligado, relatório aberto e módulo liberado" \
    "$host" --database "$work/db" --create --smoke
check "reuses the database" 0 "module loaded, bound, report opened and module released" \
    "$host" --database "$work/db" --smoke --language 3
check "unknown language" 1 "Idioma inválido: abc" \
    "$host" --database "$work/db" --smoke --language abc
check "language out of range" 1 "Idioma inválido: 4" \
    "$host" --database "$work/db" --smoke --language 4
check "missing database" 1 "Banco de dados não encontrado" \
    "$host" --database "$work/none" --smoke
check "missing module" 1 "Não foi possível carregar o módulo" \
    "$host" --database "$work/db" --module "$work/none.so" --smoke
[ "$failures" -eq 0 ]
