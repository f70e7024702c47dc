#include "SqliteBulkLoad.h"

#include <QRegularExpression>
#include <dbe/DbError.h>
#include <dbe/HostConnection.h>

namespace kavro::demo {

namespace {

const QStringList kSchemas = {QStringLiteral("main"), QStringLiteral("kavro_fis"),
                              QStringLiteral("kavro_fin"), QStringLiteral("kavro_ger")};

QString quoted(const QString& name) {
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

} // namespace

SqliteBulkLoad::SqliteBulkLoad(dbe::HostConnection& connection)
    : connection_(connection) {
    for (const QString& schema : kSchemas) {
        // The indexes stay: the foreign keys check rows through them as they come (a transfer's
        // two movements refer to each other, so the second one looks for rows referring to it).
        const dbe::ResultSet objects =
            connection_.execute(QStringLiteral("SELECT name, sql FROM %1.sqlite_master"
                                               " WHERE type = 'trigger' ORDER BY rowid")
                                    .arg(quoted(schema)));
        for (int r = 0; r < objects.rowCount(); ++r) {
            setAside_.push_back(
                {schema, objects.value(r, 0).toString(), objects.value(r, 1).toString()});
        }
    }
    for (const SetAsideTrigger& object : setAside_) {
        connection_.execute(
            QStringLiteral("DROP TRIGGER %1.%2").arg(quoted(object.schema), quoted(object.name)));
    }
}

void SqliteBulkLoad::recreate(const SetAsideTrigger& object) {
    // The kept SQL names the object without its schema, which would put it in the main file;
    // the schema goes in front of the name, and the database keeps the same text as before.
    static const QRegularExpression head(
        QStringLiteral(
            "^(\\s*CREATE\\s+(?:TEMP\\s+|TEMPORARY\\s+)?TRIGGER\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = head.match(object.sql);
    if (!match.hasMatch()) {
        throw dbe::DbError(
            QStringLiteral("Não foi possível recriar o gatilho %1.%2 depois da carga.")
                .arg(object.schema, object.name));
    }
    QString sql = object.sql;
    sql.insert(match.capturedLength(1), quoted(object.schema) + QLatin1Char('.'));
    connection_.execute(sql);
}

void SqliteBulkLoad::finish() {
    // What the triggers keep, from the rows as loaded: the same sums the balance triggers make
    // row by row, and every day with a movement marked for the summary (a settlement's day is
    // its movement's).
    connection_.execute(QStringLiteral("DELETE FROM kavro_fin.saldo_diario"));
    connection_.execute(QStringLiteral(
        "INSERT INTO kavro_fin.saldo_diario (sequencial_conta_corrente, data, movimento)"
        " SELECT m.sequencial_conta_corrente, date(m.data),"
        "        round(sum(CASE e.tipo WHEN 'C' THEN m.valor ELSE -m.valor END), 2)"
        "   FROM kavro_fin.movimento_bancario m"
        "   JOIN kavro_fin.especie_movimento e"
        "     ON e.codigo_especie_movimento = m.codigo_especie_movimento"
        "  GROUP BY m.sequencial_conta_corrente, date(m.data)"));
    connection_.execute(
        QStringLiteral("INSERT INTO kavro_fin.fluxo_caixa_pendente (dia)"
                       " SELECT DISTINCT date(data) FROM kavro_fin.movimento_bancario"));
    for (const SetAsideTrigger& object : setAside_)
        recreate(object);
    setAside_.clear();
}

} // namespace kavro::demo
