/*
 * Builds the text a user sees for an error of the server: a localized lead chosen by the SQLSTATE,
 * a colon, then the server's own words. Two exact codes are tried first, then the two-character
 * class, and a general lead takes whatever is left. Errors the application raised itself skip the
 * lead.
 */
#include "PostgresMessages.h"

#include "../Messages.h"

#include <QByteArray>

namespace dbe::postgres {
namespace {

QString leadFor(const QByteArray& state) {
    // Must come before the test of class 42, to which 42501 belongs; otherwise a missing
    // permission would read as a refused statement.
    if (state == "42501")
        return localized("Permissão negada pelo banco de dados",
                         "Permiso denegado por la base de datos",
                         "Permission denied by the database");
    if (state == "25006")
        return localized("O banco de dados está aberto somente para leitura",
                         "La base de datos está abierta solo para lectura",
                         "The database is open read-only");
    // 23505, a duplicate key, gives "23" and so the lead about a refused write. An empty state
    // gives an empty class and falls through to the general lead.
    const QByteArray errorClass = state.left(2);
    if (errorClass == "22")
        return localized("Valor recusado pelo banco de dados",
                         "Valor rechazado por la base de datos", "Value refused by the database");
    if (errorClass == "23")
        return localized("O banco de dados recusou a gravação",
                         "La base de datos rechazó la grabación", "The database refused the write");
    if (errorClass == "40")
        return localized("O banco de dados desfez a operação por conflito com outra sessão",
                         "La base de datos deshizo la operación por conflicto con otra sesión",
                         "The database undid the operation because of a conflict with another "
                         "session");
    if (errorClass == "42")
        return localized("O banco de dados recusou o comando",
                         "La base de datos rechazó el comando",
                         "The database refused the statement");
    if (errorClass == "53")
        return localized("O servidor de banco de dados está sem recursos",
                         "El servidor de base de datos no tiene recursos",
                         "The database server ran out of resources");
    if (errorClass == "08" || errorClass == "57")
        return localized("Falha na comunicação com o servidor de banco de dados",
                         "Error en la comunicación con el servidor de base de datos",
                         "Communication with the database server failed");
    return localized("Erro do servidor de banco de dados", "Error del servidor de base de datos",
                     "Database server error");
}

} // namespace

QString serverErrorMessage(const char* sqlState, const char* sourceFunction,
                           const QString& serverText) {
    // A null state becomes an empty one, which matches no code or class.
    const QByteArray state(sqlState ? sqlState : "");
    // A plain RAISE has the code P0001. One that sets its own SQLSTATE can be told only by the
    // server routine that reported it; qstrcmp accepts a null name, which then does not match.
    const bool raisedByApplication =
        state.startsWith("P0") || qstrcmp(sourceFunction, "exec_stmt_raise") == 0;
    // Without server text there would be nothing after the colon, so no lead is added either.
    if (raisedByApplication || serverText.isEmpty())
        return serverText;
    return leadFor(state) + QStringLiteral(": ") + serverText;
}

} // namespace dbe::postgres
