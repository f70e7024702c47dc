/*
 * Runs small statements on the database session and hands back plain values, or adds and clears
 * selection-list rows. A routine that needs the database builds its own query on the library's
 * alias, binds the parameters, then opens it for rows or executes it as a command. Where the
 * databases name session functions differently, the current dialect picks the text. Lookup keys
 * and list values pass through nationalText before binding.
 */
#include "data/DatabaseRoutines.h"

#include "app/DateFormat.h"
#include "data/SqlDialect.h"
#include "dbe/Query.h"

#include <QBuffer>
#include <QDateTime>
#include <QLocale>
#include <stdexcept>

namespace {

using data::DialectSql;

const DialectSql logoStatementFilter{QStringLiteral(" WHERE CODIGO_EMPRESA = kavro_get_empresa()"),
                                     QStringLiteral(" WHERE CODIGO_EMPRESA = kavro.get_empresa()")};
// The alias is quoted because USER is a reserved word in PostgreSQL, which would also fold an
// unquoted name to lower case.
const DialectSql sessionUser{QStringLiteral("select kavro_user() \"USER\""),
                             QStringLiteral("select user \"USER\"")};
const DialectSql currentCompany{QStringLiteral("select kavro_get_empresa() EMPRESA"),
                                QStringLiteral("select kavro.get_empresa() EMPRESA")};

// The text a value is bound as: dates in the library's fixed format (with the time when it is
// not midnight), numbers with the workstation's decimal separator, which the embedded database's
// session converts. PostgreSQL reads numbers only with a decimal point, so it gets those.
QString nationalText(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::QDate:
        return app::dateToText(value.toDate());
    case QMetaType::QDateTime:
        return app::dateTimeToText(value.toDateTime());
    case QMetaType::Float:
    case QMetaType::Double:
        if (data::currentDialect() == data::Dialect::Postgres)
            return QString::number(value.toDouble(), 'g', 15);
        // Fifteen significant digits hide binary rounding, so 0.1 + 0.2 gives 0.3. The locale may
        // also group thousands, which has to go: with Brazilian settings 1234.5 is first written
        // 1.234,5 and leaves here as 1234,5.
        return QLocale().toString(value.toDouble(), 'g', 15).remove(QLocale().groupSeparator());
    default:
        return value.toString();
    }
}

enum class ClauseColumn { Numero, Data, Caracter, Unsupported };

// A qint64, which is what a ResultSet holds for integers, counts as unsupported here, so a caller
// has to convert such a value to int or double before listing it.
ClauseColumn columnFor(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::Float:
    case QMetaType::Double:
    case QMetaType::UChar:
        return ClauseColumn::Numero;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return ClauseColumn::Data;
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return ClauseColumn::Caracter;
    default: // Null, Boolean, signed byte, unsigned 16/32-bit, 64-bit integers, lists, objects
        return ClauseColumn::Unsupported;
    }
}

} // namespace

// Accented letters keep their case: "São João" becomes "SãO JOãO".
QString upperAsciiOnly(const QString& text) {
    QString out = text;
    for (QChar& c : out) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - ('a' - 'A'));
    }
    return out;
}

QString NomeEmpresa(double Codigo) {
    if (Codigo <= 0)
        return QStringLiteral("<Todas>");
    dbe::Query query(data::libraryAlias);
    query.setSql(QStringLiteral(
        "select RAZAO_SOCIAL NOME from KAVRO_FIS.EMPRESA WHERE Codigo_Empresa=:empresa"));
    query.paramByName(QStringLiteral("empresa")).setFloat(Codigo);
    query.open();
    if (query.isEmpty())
        return {};
    return upperAsciiOnly(query.fieldByName(QStringLiteral("NOME")).asString());
}

std::optional<QImage> LogotipoEmpresa() {
    try {
        dbe::Query query(data::libraryAlias);
        query.setSql(QStringList{QStringLiteral("SELECT LOGOTIPO FROM KAVRO_FIS.EMPRESA"),
                                 logoStatementFilter.in(data::currentDialect())});
        query.open();
        if (query.isEmpty())
            return std::nullopt;
        const dbe::Field logo = query.fieldByName(QStringLiteral("LOGOTIPO"));
        if (logo.isNull())
            return std::nullopt;
        QImage image;
        if (!image.loadFromData(logo.asBytes(), "BMP"))
            return std::nullopt;
        return image;
    } catch (...) {
        // A missing logo never stops a report.
        return std::nullopt;
    }
}

// No check for an empty result is needed: a select without FROM yields one row.
QString UsuarioBanco() {
    dbe::Query query(data::libraryAlias);
    query.setSql(sessionUser.in(data::currentDialect()));
    query.open();
    return query.fieldByName(QStringLiteral("USER")).asString();
}

QVariant BuscaValor(const QString& Tabela, const QString& Campo, const QString& CampoChave,
                    const QString& Condicao, const QVariant& Chave) {
    QStringList sql{QStringLiteral("SELECT ") + Campo + QStringLiteral(" FROM ") + Tabela +
                    QStringLiteral(" WHERE ") + CampoChave + QStringLiteral(" = :1")};
    // The parentheses keep an OR inside the condition from bypassing the key test: X = 1 OR Y = 2
    // is added as AND (X = 1 OR Y = 2).
    if (!Condicao.isEmpty())
        sql.append(QStringLiteral("AND (") + Condicao + QLatin1Char(')'));
    dbe::Query query(data::libraryAlias);
    query.setSql(sql);
    query.paramByName(QStringLiteral("1")).setText(nationalText(Chave));
    query.open();
    if (query.isEmpty())
        return {};
    // Null here can also mean that a row matched but its column is Null. With no ORDER BY, the
    // database decides which of several matches comes first.
    return query.field(0).value();
}

QVariant EmpresaAtual() {
    dbe::Query query(data::libraryAlias);
    query.setSql(currentCompany.in(data::currentDialect()));
    query.open();
    const dbe::Field empresa = query.fieldByName(QStringLiteral("EMPRESA"));
    // A session without a company gives 0, for which NomeEmpresa returns "<Todas>".
    return QVariant(empresa.isNull() ? 0 : int(empresa.asInteger()));
}

// InsereClausulaIn only adds rows, so clear a list before refilling it or the old values stay in
// it.
void LimpaClausulaIn(int Chave) {
    dbe::Query query(data::libraryAlias);
    query.setSql(QStringLiteral("DELETE FROM KAVRO.CLAUSULA_IN WHERE CHAVE = :Chave"));
    query.paramByName(QStringLiteral("Chave")).setInteger(Chave);
    query.execSql();
}

void InsereClausulaIn(int Chave, const QVariant& Valor) {
    QString column;
    switch (columnFor(Valor)) {
    case ClauseColumn::Numero:
        column = QStringLiteral("NUMERO ) ");
        break;
    case ClauseColumn::Data:
        column = QStringLiteral("DATA )");
        break;
    case ClauseColumn::Caracter:
        column = QStringLiteral("CARACTER ) ");
        break;
    case ClauseColumn::Unsupported:
        // Thrown before the query is built, so a rejected value writes nothing.
        throw std::runtime_error("Tipo de dado inválido!");
    }
    dbe::Query query(data::libraryAlias);
    // The column text closes the parenthesis opened here: list 7 with the int 12 inserts into (
    // CHAVE , NUMERO ), binding 7 as an integer and 12 as the text "12".
    query.setSql(QStringList{QStringLiteral("INSERT INTO KAVRO.CLAUSULA_IN ( CHAVE , "), column,
                             QStringLiteral("VALUES ( :CHAVE , :DADOS )")});
    query.paramByName(QStringLiteral("CHAVE")).setInteger(Chave);
    query.paramByName(QStringLiteral("DADOS")).setText(nationalText(Valor));
    query.execSql();
}
