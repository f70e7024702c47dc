#include "ErrorMessages.h"

#include <QRegularExpression>
#include <array>

namespace kavro::sqlite_server {
namespace {

struct Rule {
    const char* pattern; // searched anywhere in the raw text; group 1, when present, is %1
    const char* message;
};

// SQLite writes constraint names as table.column lists; they are shown as the engine gave them.
constexpr std::array rules{
    Rule{R"(UNIQUE constraint failed: ([^\r\n]+))",
         "Registro duplicado: já existe um registro com o mesmo valor em %1."},
    Rule{R"(PRIMARY KEY constraint failed: ([^\r\n]+))",
         "Registro duplicado: já existe um registro com a mesma chave em %1."},
    Rule{R"(NOT NULL constraint failed: ([^\r\n]+))",
         "O campo %1 é obrigatório e não foi informado."},
    Rule{R"(FOREIGN KEY constraint failed)",
         "Operação não permitida: o registro faz referência a um registro inexistente ou é "
         "referenciado por outros registros."},
    Rule{R"(CHECK constraint failed: ([^\r\n]+))",
         "Valor inválido: a regra de validação %1 não foi atendida."},
    Rule{R"(database is locked|database table is locked)",
         "O banco de dados está ocupado por outro usuário. Tente novamente em instantes."},
    Rule{R"(attempt to write a readonly database)",
         "O banco de dados está aberto somente para leitura."},
    Rule{R"(no such table: ([^\r\n]+))", "A tabela ou visão %1 não existe."},
    Rule{R"(no such column: ([^\r\n]+))", "A coluna %1 não existe."},
    Rule{R"(no such function: ([^\r\n]+))", "A função %1 não existe."},
    Rule{R"(datatype mismatch)", "Tipo de dado incompatível com o campo."},
    Rule{R"(database or disk is full)", "Não há espaço em disco para gravar os dados."},
    Rule{R"(database disk image is malformed|file is not a database)",
         "O arquivo do banco de dados está danificado ou não é um banco de dados."},
    Rule{R"(unable to open database file)", "Não foi possível abrir o arquivo do banco de dados."},
    Rule{R"(near \"([^\"]*)\": syntax error)",
         "Erro de sintaxe no comando SQL, próximo de \"%1\"."},
    Rule{R"(^interrupted$)", "A operação foi interrompida."},
};

} // namespace

QString userMessageForEngineError(const QString& raw) {
    static const auto compiled = [] {
        std::array<QRegularExpression, rules.size()> list;
        for (size_t i = 0; i < rules.size(); ++i)
            list[i] = QRegularExpression(QString::fromUtf8(rules[i].pattern));
        return list;
    }();
    for (size_t i = 0; i < rules.size(); ++i) {
        const QRegularExpressionMatch match = compiled[i].match(raw);
        if (!match.hasMatch())
            continue;
        QString message = QString::fromUtf8(rules[i].message);
        if (compiled[i].captureCount() >= 1)
            message = message.arg(match.captured(1).trimmed());
        return message;
    }
    return raw;
}

} // namespace kavro::sqlite_server
