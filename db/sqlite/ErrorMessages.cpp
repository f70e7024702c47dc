/*
 * Turns the raw English error text of SQLite into a message for the user in Portuguese, Spanish or
 * English. A fixed table pairs each search pattern with its three wordings, and
 * userMessageForEngineError tries the patterns from top to bottom, stopping at the first that is
 * found. What the pattern captured, such as a column or table name, goes into the wording at %1.
 * Text that no pattern recognises comes back as it was, so the caller has something to show in
 * every case.
 */
#include "ErrorMessages.h"

#include <QRegularExpression>
#include <array>
#include <dbe/Messages.h>

namespace kavro::sqlite_server {
namespace {

// A pattern with a capturing group needs %1 in all three wordings, and one without a group must
// not use it, since the marker would then be shown to the user. Groups needed just for
// alternatives are written as (?:...) so that they do not count.
struct Rule {
    const char* pattern; // searched anywhere in the raw text; group 1, when present, is %1
    // The wordings hold accented letters.
    const char* portuguese;
    const char* spanish;
    const char* english;
};

// SQLite writes constraint names as table.column lists; they are shown as the engine gave them.
constexpr std::array rules{
    Rule{R"(UNIQUE constraint failed: ([^\r\n]+))",
         "Registro duplicado: já existe um registro com o mesmo valor em %1.",
         "Registro duplicado: ya existe un registro con el mismo valor en %1.",
         "Duplicate record: a record with the same value already exists in %1."},
    Rule{R"(PRIMARY KEY constraint failed: ([^\r\n]+))",
         "Registro duplicado: já existe um registro com a mesma chave em %1.",
         "Registro duplicado: ya existe un registro con la misma clave en %1.",
         "Duplicate record: a record with the same key already exists in %1."},
    Rule{R"(NOT NULL constraint failed: ([^\r\n]+))",
         "O campo %1 é obrigatório e não foi informado.",
         "El campo %1 es obligatorio y no fue informado.",
         "The field %1 is required and was not given."},
    Rule{R"(FOREIGN KEY constraint failed)",
         "Operação não permitida: o registro faz referência a um registro inexistente ou é "
         "referenciado por outros registros.",
         "Operación no permitida: el registro hace referencia a un registro inexistente o es "
         "referenciado por otros registros.",
         "Operation not allowed: the record refers to a record that does not exist or is "
         "referred to by other records."},
    Rule{R"(CHECK constraint failed: ([^\r\n]+))",
         "Valor inválido: a regra de validação %1 não foi atendida.",
         "Valor no válido: no se cumplió la regla de validación %1.",
         "Invalid value: the validation rule %1 was not met."},
    Rule{R"(database is locked|database table is locked)",
         "O banco de dados está ocupado por outro usuário. Tente novamente em instantes.",
         "La base de datos está ocupada por otro usuario. Inténtelo de nuevo en unos instantes.",
         "The database is busy with another user. Try again in a moment."},
    Rule{R"(attempt to write a readonly database)",
         "O banco de dados está aberto somente para leitura.",
         "La base de datos está abierta solo para lectura.", "The database is open read-only."},
    Rule{R"(access to ([A-Za-z0-9_]+\.[A-Za-z0-9_]+)[^ ]* is prohibited)",
         "Permissão negada para ler %1: o papel KAVRO_USER não foi habilitado nesta sessão.",
         "Permiso denegado para leer %1: el rol KAVRO_USER no fue habilitado en esta sesión.",
         "Permission denied to read %1: the role KAVRO_USER was not enabled in this session."},
    Rule{R"(not authorized)",
         "Permissão negada: o papel KAVRO_USER não foi habilitado nesta sessão.",
         "Permiso denegado: el rol KAVRO_USER no fue habilitado en esta sesión.",
         "Permission denied: the role KAVRO_USER was not enabled in this session."},
    Rule{R"(no such table: ([^\r\n]+))", "A tabela ou visão %1 não existe.",
         "La tabla o vista %1 no existe.", "The table or view %1 does not exist."},
    Rule{R"(no such column: ([^\r\n]+))", "A coluna %1 não existe.", "La columna %1 no existe.",
         "The column %1 does not exist."},
    Rule{R"(no such function: ([^\r\n]+))", "A função %1 não existe.", "La función %1 no existe.",
         "The function %1 does not exist."},
    Rule{R"(datatype mismatch)", "Tipo de dado incompatível com o campo.",
         "Tipo de dato incompatible con el campo.", "Data type does not match the field."},
    Rule{R"(database or disk is full)", "Não há espaço em disco para gravar os dados.",
         "No hay espacio en disco para grabar los datos.",
         "There is no disk space left to write the data."},
    Rule{R"(database disk image is malformed|file is not a database)",
         "O arquivo do banco de dados está danificado ou não é um banco de dados.",
         "El archivo de la base de datos está dañado o no es una base de datos.",
         "The database file is damaged or is not a database."},
    Rule{R"(unable to open database file)", "Não foi possível abrir o arquivo do banco de dados.",
         "No fue posible abrir el archivo de la base de datos.",
         "Could not open the database file."},
    Rule{R"(near \"([^\"]*)\": syntax error)", "Erro de sintaxe no comando SQL, próximo de \"%1\".",
         "Error de sintaxis en el comando SQL, cerca de \"%1\".",
         "Syntax error in the SQL statement, near \"%1\"."},
    Rule{R"((?:^|: )interrupted$)", "A operação foi interrompida.",
         "La operación fue interrumpida.", "The operation was interrupted."},
};

} // namespace

// For "UNIQUE constraint failed: empresa.codigo_empresa" the first rule captures
// "empresa.codigo_empresa", and the English result is "Duplicate record: a record with the same
// value already exists in empresa.codigo_empresa." For "access to kavro_fis.empresa.nome is
// prohibited" the group stops after the table, so the message names kavro_fis.empresa without the
// column.
QString userMessageForEngineError(const QString& raw) {
    // Compiled on the first call and kept for later ones; C++ makes the start-up of a local static
    // happen once even when several threads arrive together. The list has the same order as
    // `rules`, so one index serves both.
    static const auto compiled = [] {
        std::array<QRegularExpression, rules.size()> list;
        for (size_t i = 0; i < rules.size(); ++i)
            list[i] = QRegularExpression(QString::fromUtf8(rules[i].pattern));
        return list;
    }();
    // The order of the rules matters where two could match. "no such column: interrupted" also
    // fits the last pattern, but the rule for columns stands earlier and wins. A new rule with a
    // broad pattern belongs below the narrower ones.
    for (size_t i = 0; i < rules.size(); ++i) {
        // The search is not tied to the start of the text, so words put before SQLite's own
        // message do not prevent a match.
        const QRegularExpressionMatch match = compiled[i].match(raw);
        if (!match.hasMatch())
            continue;
        // The wording is picked for each error and not stored with the compiled patterns, so the
        // choice of language is made at the time of the call.
        QString message = dbe::localized(rules[i].portuguese, rules[i].spanish, rules[i].english);
        // Asks the pattern, not the match, how many groups it has. FOREIGN KEY has none, so its
        // wording is left alone; calling arg on a text without a marker would make Qt print a
        // warning.
        if (compiled[i].captureCount() >= 1)
            message = message.arg(match.captured(1).trimmed());
        return message;
    }
    // No rule fits: the engine's own text is better than a general message that hides the cause.
    return raw;
}

} // namespace kavro::sqlite_server
