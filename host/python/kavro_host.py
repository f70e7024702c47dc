#!/usr/bin/python3
"""The report module from Python, through its C interface (libkavro_host_c.so), with ctypes.

As a library:

    from kavro_host import KavroHost, KavroError
    kavro = KavroHost()                      # libkavro_host_c.so from KAVRO_HOST_C_LIBRARY or
                                             # the loader's search path
    connection = kavro.open_sqlite(folder, role_password)   # or kavro.open_postgres(conninfo)
    module = kavro.load_module()             # the module beside libkavro_host_c.so
    kavro.dbsync(module, kavro.connection_handle(connection))
    kavro.open_report(module, modal=True)    # returns when the user closes the report
    kavro.lib_exit(module)
    kavro.unload_module(module)
    kavro.close(connection)

Every failure raises KavroError with the library's status and its message, in the module's
language. `KavroHost.call` returns (status, message) instead, for hosts that prefer codes.

As a program (a small demo host):

    KAVRO_ROLE_PASSWORD=... host/python/kavro_host.py --library build/bin/libkavro_host_c.so \\
        --database DIR [--language 1|2|3] [--modeless]
    host/python/kavro_host.py --library build/bin/libkavro_host_c.so --pg "host=... dbname=..."

Standard library only.
"""

import argparse
import ctypes
import os
import sys

OK = 0
INVALID_ARGUMENT = 1
INVALID_OBJECT = 2
DATABASE_ERROR = 3
MODULE_ERROR = 4
LOAD_ERROR = 5

STATUS_NAMES = {
    OK: "OK",
    INVALID_ARGUMENT: "INVALID_ARGUMENT",
    INVALID_OBJECT: "INVALID_OBJECT",
    DATABASE_ERROR: "DATABASE_ERROR",
    MODULE_ERROR: "MODULE_ERROR",
    LOAD_ERROR: "LOAD_ERROR",
}

LANGUAGES = {1: "Português", 2: "Español", 3: "English"}


class KavroError(Exception):
    """A call of the C interface failed: `status` is its code, `message` its text."""

    def __init__(self, status, message):
        super().__init__(message)
        self.status = status
        self.message = message

    def __str__(self):
        return self.message


# Opaque pointers of the C interface; a plain c_void_p keeps them comparable and passable.
_Connection = ctypes.c_void_p
_Module = ctypes.c_void_p
_Handle = ctypes.c_void_p
_Message = ctypes.POINTER(ctypes.c_char)


class KavroHost:
    """The functions of libkavro_host_c.so, typed for ctypes."""

    def __init__(self, library=None):
        path = library or os.environ.get("KAVRO_HOST_C_LIBRARY") or "libkavro_host_c.so"
        self._lib = ctypes.CDLL(path)
        self._declare()

    def _declare(self):
        message_out = ctypes.POINTER(_Message)
        signatures = {
            "kavro_host_open_sqlite": [ctypes.c_char_p, ctypes.c_char_p, ctypes.c_char_p,
                                       ctypes.c_int, ctypes.c_int,
                                       ctypes.POINTER(_Connection), message_out],
            "kavro_host_open_postgres": [ctypes.c_char_p, ctypes.c_char_p, ctypes.c_int,
                                         ctypes.c_int, ctypes.POINTER(_Connection),
                                         message_out],
            "kavro_host_connection_handle": [_Connection, ctypes.POINTER(_Handle), message_out],
            "kavro_host_write_session": [_Connection, ctypes.c_int, message_out],
            "kavro_host_close": [_Connection, message_out],
            "kavro_host_load_module": [ctypes.c_char_p, ctypes.POINTER(_Module), message_out],
            "kavro_host_dbsync": [_Module, _Handle, message_out],
            "kavro_host_open_report": [_Module, ctypes.c_int, message_out],
            "kavro_host_lib_exit": [_Module, message_out],
            "kavro_host_unload_module": [_Module, message_out],
        }
        for name, arguments in signatures.items():
            function = getattr(self._lib, name)
            function.argtypes = arguments
            function.restype = ctypes.c_int
        self._lib.kavro_host_free_message.argtypes = [_Message]
        self._lib.kavro_host_free_message.restype = None

    def call(self, name, *arguments):
        """Calls kavro_host_<name>; returns (status, message or None). Never raises for a
        failed call: the status says it."""
        message = _Message()
        status = getattr(self._lib, "kavro_host_" + name)(*arguments, ctypes.byref(message))
        text = None
        if message:
            text = ctypes.string_at(message).decode("utf-8", errors="replace")
            self._lib.kavro_host_free_message(message)
        return status, text

    def _checked(self, name, *arguments):
        status, message = self.call(name, *arguments)
        if status != OK:
            raise KavroError(status, message or STATUS_NAMES.get(status, str(status)))

    @staticmethod
    def _text(value):
        return None if value is None else value.encode("utf-8")

    def open_sqlite(self, folder, role_password, user_name=None, company=1, language=1):
        connection = _Connection()
        self._checked("open_sqlite", self._text(folder), self._text(user_name),
                      self._text(role_password), company, language, ctypes.byref(connection))
        return connection

    def open_postgres(self, conninfo, user_name=None, company=1, language=1):
        connection = _Connection()
        self._checked("open_postgres", self._text(conninfo), self._text(user_name), company,
                      language, ctypes.byref(connection))
        return connection

    def connection_handle(self, connection):
        handle = _Handle()
        self._checked("connection_handle", connection, ctypes.byref(handle))
        return handle

    def write_session(self, connection, language):
        self._checked("write_session", connection, language)

    def close(self, connection):
        self._checked("close", connection)

    def load_module(self, path=None):
        module = _Module()
        self._checked("load_module", self._text(path), ctypes.byref(module))
        return module

    def dbsync(self, module, handle):
        self._checked("dbsync", module, handle)

    def open_report(self, module, modal=True):
        self._checked("open_report", module, 1 if modal else 0)

    def lib_exit(self, module):
        self._checked("lib_exit", module)

    def unload_module(self, module):
        self._checked("unload_module", module)


def _language(text):
    try:
        number = int(text)
    except ValueError:
        number = 0
    if number not in LANGUAGES:
        raise argparse.ArgumentTypeError(
            "Idioma inválido: %s (use 1 Português, 2 Español ou 3 English)." % text)
    return number


def main(argv=None):
    parser = argparse.ArgumentParser(
        description="Abre o relatório Fluxo de Caixa Realizado pelo módulo de relatórios.")
    place = parser.add_mutually_exclusive_group(required=True)
    place.add_argument("--database", metavar="DIR", help="pasta do banco SQLite do Kavro")
    place.add_argument("--pg", metavar="CONNINFO", help="conexão PostgreSQL (sintaxe da libpq)")
    parser.add_argument("--library", metavar="FILE", help="libkavro_host_c.so")
    parser.add_argument("--module", metavar="FILE",
                        help="módulo de relatórios (padrão: ao lado da biblioteca)")
    parser.add_argument("--user", default="KAVRO", help="usuário do banco")
    parser.add_argument("--company", type=int, default=1, help="empresa")
    parser.add_argument("--language", type=_language, default=1,
                        help="1 Português, 2 Español, 3 English")
    parser.add_argument("--modeless", action="store_true",
                        help="abre o relatório não modal e encerra logo (verificações)")
    options = parser.parse_args(argv)

    try:
        kavro = KavroHost(options.library)
    except OSError as error:
        print("kavro_host: Não foi possível carregar a biblioteca: %s" % error, file=sys.stderr)
        return 1
    try:
        if options.database:
            connection = kavro.open_sqlite(options.database,
                                           os.environ.get("KAVRO_ROLE_PASSWORD", ""),
                                           options.user, options.company, options.language)
        else:
            connection = kavro.open_postgres(options.pg, options.user, options.company,
                                             options.language)
        module = kavro.load_module(options.module)
        kavro.dbsync(module, kavro.connection_handle(connection))
        kavro.open_report(module, modal=not options.modeless)
        kavro.lib_exit(module)
        kavro.unload_module(module)
        kavro.close(connection)
    except KavroError as error:
        print("kavro_host: %s" % error, file=sys.stderr)
        return 1
    print("relatório aberto e módulo liberado")
    return 0


if __name__ == "__main__":
    sys.exit(main())
