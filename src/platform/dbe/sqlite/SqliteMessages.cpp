/*
 * Turns an SQLite error into one line of text for the user. The extended result code first decides
 * whether the application itself raised the error, in which case the engine's text passes through
 * as it is. Otherwise the code is reduced to its primary part, which picks a lead in Portuguese,
 * Spanish or English, and the engine's text follows after a colon. Nothing is kept between calls
 * apart from whatever language choice localized() relies on.
 */
#include "SqliteMessages.h"

#include "../Messages.h"

#include <sqlite3.h>

namespace dbe::sqlite {
namespace {

// Expects a primary code. An extended one such as 2067 (SQLITE_CONSTRAINT_UNIQUE) would match no
// case here and end in the general lead, so the caller masks it first.
QString leadFor(int primaryCode) {
    switch (primaryCode) {
    case SQLITE_AUTH:
    case SQLITE_PERM:
        return localized("Permissão negada pelo banco de dados",
                         "Permiso denegado por la base de datos",
                         "Permission denied by the database");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_PROTOCOL:
        return localized("O banco de dados está ocupado por outro programa; tente novamente em "
                         "instantes",
                         "La base de datos está ocupada por otro programa; inténtelo de nuevo en "
                         "unos instantes",
                         "The database is busy with another program; try again in a moment");
    case SQLITE_READONLY:
        return localized("O banco de dados está aberto somente para leitura",
                         "La base de datos está abierta solo para lectura",
                         "The database is open read-only");
    // Reached for unique, foreign key, check and not-null failures alike; which of them it was
    // shows only in the engine's text after the lead.
    case SQLITE_CONSTRAINT:
        return localized("O banco de dados recusou a gravação",
                         "La base de datos rechazó la grabación", "The database refused the write");
    case SQLITE_MISMATCH:
    case SQLITE_RANGE:
    case SQLITE_TOOBIG:
        return localized("Valor recusado pelo banco de dados",
                         "Valor rechazado por la base de datos", "Value refused by the database");
    case SQLITE_ERROR:
    case SQLITE_SCHEMA:
        return localized("O banco de dados recusou o comando",
                         "La base de datos rechazó el comando",
                         "The database refused the statement");
    // SQLITE_INTERRUPT is what a statement returns once sqlite3_interrupt() or a progress handler
    // has stopped it, so a cancelled statement gets its own lead and does not look like bad SQL.
    case SQLITE_INTERRUPT:
    case SQLITE_ABORT:
        return localized("A operação no banco de dados foi interrompida",
                         "La operación en la base de datos fue interrumpida",
                         "The database operation was interrupted");
    case SQLITE_IOERR:
        return localized("Falha de leitura ou gravação no arquivo do banco de dados",
                         "Error de lectura o escritura en el archivo de la base de datos",
                         "Reading or writing the database file failed");
    case SQLITE_FULL:
        return localized("Não há espaço para gravar no banco de dados",
                         "No hay espacio para grabar en la base de datos",
                         "There is no room left to write to the database");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
        return localized("O arquivo do banco de dados está danificado ou não é um banco de dados",
                         "El archivo de la base de datos está dañado o no es una base de datos",
                         "The database file is damaged or is not a database");
    case SQLITE_CANTOPEN:
    case SQLITE_NOLFS:
        return localized("Não foi possível abrir o arquivo do banco de dados",
                         "No fue posible abrir el archivo de la base de datos",
                         "Could not open the database file");
    case SQLITE_NOMEM:
        return localized("O banco de dados ficou sem memória",
                         "La base de datos se quedó sin memoria", "The database ran out of memory");
    // Keeps the function total: a primary code without a case of its own still gets a usable lead.
    default:
        return localized("Erro do banco de dados", "Error de la base de datos", "Database error");
    }
}

} // namespace

QString engineErrorMessage(int extendedCode, const QString& engineText) {
    // A trigger's RAISE and the application's SQL functions speak for the application already.
    const bool raisedByApplication =
        extendedCode == SQLITE_CONSTRAINT_TRIGGER || extendedCode == SQLITE_CONSTRAINT_FUNCTION;
    // This test needs the full extended code, because after masking both codes would be plain
    // SQLITE_CONSTRAINT and get the lead of a refused write. An empty engine text also comes back
    // empty, without a lead.
    if (raisedByApplication || engineText.isEmpty())
        return engineText;
    // The low byte of an extended code is its primary code: 2067 is 8 * 256 + 19, so the mask
    // leaves 19, SQLITE_CONSTRAINT.
    return leadFor(extendedCode & 0xFF) + QStringLiteral(": ") + engineText;
}

} // namespace dbe::sqlite
