#!/usr/bin/python3
"""A Python host of the report module through its C interface (ctypes), one scenario per run:

    python_host_check.py <host/python folder> <libkavro_host_c.so> <database folder> <scenario>

Every failure inside the module must come back as a status and a message; the process must
end normally (exit 0) whatever the host did. Exit 1: a check failed (the reason on stderr);
anything else, or a signal: the module crashed or aborted.
"""

import ctypes
import os
import sqlite3
import sys
import tempfile

sys.path.insert(0, sys.argv[1])
import kavro_host  # noqa: E402
from kavro_host import (DATABASE_ERROR, INVALID_ARGUMENT, INVALID_OBJECT,  # noqa: E402
                        LOAD_ERROR, MODULE_ERROR)

LIBRARY, DATABASE = sys.argv[2], sys.argv[3]
ROLE_PASSWORD = os.environ["KAVRO_ROLE_PASSWORD"]
INVENTED = ctypes.c_void_p(0x5EED1234)


class CheckFailed(Exception):
    pass


def expect(condition, what):
    if not condition:
        raise CheckFailed(what)


def expect_status(result, status, text, what):
    """`result` is (status, message) of a call; the message must contain `text`."""
    got, message = result
    expect(got == status, "%s: status %s, expected %s (%s)" % (what, got, status, message))
    expect(message is not None and text in message,
           "%s: message %r lacks %r" % (what, message, text))


def session(kavro, language=1):
    connection = kavro.open_sqlite(DATABASE, ROLE_PASSWORD, "kavro", 1, language)
    return connection, kavro.connection_handle(connection)


def happy_path(kavro):
    connection, handle = session(kavro)
    module = kavro.load_module()
    kavro.dbsync(module, handle)
    kavro.open_report(module, modal=False)
    kavro.open_report(module, modal=False)
    kavro.lib_exit(module)
    # As Python hosts do: no unload, no close; the process ends with the module loaded.


def happy_path_unloaded(kavro):
    connection, handle = session(kavro)
    module = kavro.load_module()
    kavro.dbsync(module, handle)
    kavro.open_report(module, modal=False)
    kavro.lib_exit(module)
    kavro.unload_module(module)
    kavro.close(connection)
    expect(kavro.call("close", connection)[0] == INVALID_OBJECT, "closed twice")


def without_lib_exit(kavro):
    connection, handle = session(kavro)
    module = kavro.load_module()
    kavro.dbsync(module, handle)
    kavro.open_report(module, modal=False)


def null_handle(kavro):
    session(kavro)
    module = kavro.load_module()
    expect_status(kavro.call("dbsync", module, None), DATABASE_ERROR,
                  "Identificador de conexão inválido", "DBSync with NULL")


def invented_handle(kavro):
    session(kavro)
    module = kavro.load_module()
    expect_status(kavro.call("dbsync", module, INVENTED), DATABASE_ERROR,
                  "Identificador de conexão inválido", "DBSync with an invented handle")


def closed_handle(kavro):
    connection, handle = session(kavro)
    kavro.close(connection)
    module = kavro.load_module()
    expect_status(kavro.call("dbsync", module, handle), DATABASE_ERROR,
                  "Identificador de conexão inválido", "DBSync with a closed handle")
    # The module still binds to a connection that is open.
    connection, handle = session(kavro)
    kavro.dbsync(module, handle)
    kavro.open_report(module, modal=False)
    kavro.lib_exit(module)


def report_before_dbsync(kavro):
    module = kavro.load_module()
    # The module's own configuration names no database (KAVRO_DB_DATABASE points nowhere).
    status, message = kavro.call("open_report", module, 0)
    expect(status in (DATABASE_ERROR, MODULE_ERROR),
           "report before DBSync: status %s (%s)" % (status, message))
    expect(message, "report before DBSync: no message")
    # Bound afterwards, the same module works.
    connection, handle = session(kavro)
    kavro.dbsync(module, handle)
    kavro.open_report(module, modal=False)
    kavro.lib_exit(module)


def bad_language(kavro):
    for language in (0, 4, 7, -1):
        connection = ctypes.c_void_p(INVENTED.value)
        expect_status(kavro.call("open_sqlite", DATABASE.encode(), b"kavro",
                                 ROLE_PASSWORD.encode(), 1, language, ctypes.byref(connection)),
                      INVALID_ARGUMENT, "Idioma inválido: %d" % language,
                      "open with language %d" % language)
        expect(not connection.value, "a connection was returned for language %d" % language)
    connection, handle = session(kavro)
    expect_status(kavro.call("write_session", connection, 9), INVALID_ARGUMENT,
                  "Idioma inválido: 9", "session rows with language 9")
    module = kavro.load_module()
    kavro.dbsync(module, handle)
    kavro.lib_exit(module)


def english_messages(kavro):
    connection, handle = session(kavro, language=3)
    module = kavro.load_module()
    kavro.dbsync(module, handle)
    kavro.open_report(module, modal=False)
    expect_status(kavro.call("dbsync", module, INVENTED), DATABASE_ERROR,
                  "Invalid connection handle", "DBSync in English")
    expect_status(kavro.call("write_session", connection, 5), INVALID_ARGUMENT,
                  "Invalid language: 5", "session rows in English")
    kavro.lib_exit(module)


def bad_objects(kavro):
    expect_status(kavro.call("close", None), INVALID_ARGUMENT, "NULL", "close NULL")
    expect_status(kavro.call("close", INVENTED), INVALID_OBJECT, "Conexão desconhecida",
                  "close an invented connection")
    expect_status(kavro.call("connection_handle", INVENTED, ctypes.byref(ctypes.c_void_p())),
                  INVALID_OBJECT, "Conexão desconhecida", "handle of an invented connection")
    expect_status(kavro.call("dbsync", None, None), INVALID_ARGUMENT, "NULL", "DBSync of NULL")
    expect_status(kavro.call("open_report", INVENTED, 0), INVALID_OBJECT, "Módulo desconhecido",
                  "report of an invented module")
    module = kavro.load_module()
    kavro.unload_module(module)
    expect_status(kavro.call("lib_exit", module), INVALID_OBJECT, "Módulo desconhecido",
                  "LibExit of an unloaded module")
    expect_status(kavro.call("unload_module", module), INVALID_OBJECT, "Módulo desconhecido",
                  "unloaded twice")
    expect_status(kavro.call("load_module", b"/nonexistent/libkavro_report_module.so",
                             ctypes.byref(ctypes.c_void_p())),
                  LOAD_ERROR, "Não foi possível carregar o módulo", "load a missing file")


def wrong_database(kavro):
    with tempfile.TemporaryDirectory() as folder:
        connection = ctypes.c_void_p()
        expect_status(kavro.call("open_sqlite", folder.encode(), None, ROLE_PASSWORD.encode(),
                                 1, 1, ctypes.byref(connection)),
                      DATABASE_ERROR, "Banco de dados não encontrado", "a folder without one")
        # A kavro.db that is some other program's SQLite file.
        other = sqlite3.connect(os.path.join(folder, "kavro.db"))
        other.execute("create table notes (text)")
        other.commit()
        other.close()
        status, message = kavro.call("open_sqlite", folder.encode(), None,
                                     ROLE_PASSWORD.encode(), 1, 1, ctypes.byref(connection))
        expect(status == DATABASE_ERROR and message,
               "another program's database: status %s (%s)" % (status, message))
        expect(not connection.value, "a connection was returned for another database")
    expect_status(kavro.call("open_sqlite", DATABASE.encode(), None, b"wrong password", 1, 1,
                             ctypes.byref(connection)),
                  DATABASE_ERROR, "", "a wrong role password")


SCENARIOS = {
    "happy-path": happy_path,
    "happy-path-unloaded": happy_path_unloaded,
    "without-lib-exit": without_lib_exit,
    "null-handle": null_handle,
    "invented-handle": invented_handle,
    "closed-handle": closed_handle,
    "report-before-dbsync": report_before_dbsync,
    "bad-language": bad_language,
    "english-messages": english_messages,
    "bad-objects": bad_objects,
    "wrong-database": wrong_database,
}


def main():
    scenario = sys.argv[4] if len(sys.argv) == 5 else None
    if scenario not in SCENARIOS:
        print("usage: python_host_check.py <host/python> <library> <database> <scenario>; "
              "scenarios: " + " ".join(sorted(SCENARIOS)), file=sys.stderr)
        return 2
    try:
        SCENARIOS[scenario](kavro_host.KavroHost(LIBRARY))
    except (CheckFailed, kavro_host.KavroError) as error:
        print("FAIL %s: %s" % (scenario, error), file=sys.stderr)
        return 1
    print("ok " + scenario)
    return 0


if __name__ == "__main__":
    sys.exit(main())
