// kavro-demo-data-pg: installs the Kavro schemas into a PostgreSQL database and fills them with
// the same deterministic demo data as the embedded database's generator.

#include "DemoCommandLine.h"
#include "cli/ProgramHelp.h"
#include "kavro/postgres_server/PostgresDemo.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <dbe/ParamList.h>

namespace {

using kavro::demo::SizeOptions;

cli::ProgramHelp programHelp() {
    cli::ProgramHelp help;
    help.program = QStringLiteral("kavro-demo-data-pg");
    help.synopsis = QStringLiteral("[--conninfo CONNINFO] [--replace] [opções]");
    help.description = QStringLiteral(
        "Instala os esquemas Kavro num banco PostgreSQL e os preenche com os mesmos dados de "
        "demonstração determinísticos do banco embutido. Instale como superusuário ou membro "
        "de pg_read_all_stats.");
    help.options = {
        {QStringLiteral("conninfo"),
         QStringLiteral("CONNINFO"),
         QStringLiteral("Conexão libpq do banco (padrão: $KAVRO_PG_CONNINFO). A senha fica "
                        "melhor em ~/.pgpass ou PGPASSWORD."),
         {}},
        {QStringLiteral("replace"),
         {},
         QStringLiteral("Substitui os esquemas Kavro do banco."),
         {}},
    };
    help.options += kavro::demo::dataOptions(SizeOptions::Movements);
    help.epilogue = QStringLiteral(
        "Um login PostgreSQL (membro de kavro_user) vê as empresas que kavro_ger.usuario_empresa\n"
        "dá ao seu nome em maiúsculas, e nenhuma (relatório vazio) se não estiver nela. Os dados\n"
        "de demonstração dão a KAVRO as empresas 1 a 4, 6 e 7; a GERENTE, 1 a 8; a OPERADOR,\n"
        "1 e 2.\n"
        "\n"
        "Saída: 0 pronto; 1 o banco recusou (o motivo é dito); 2 parâmetros inválidos.");
    return help;
}

QString conninfoOf(const QCommandLineParser& parser) {
    QString conninfo = parser.value(QStringLiteral("conninfo"));
    if (conninfo.isEmpty())
        conninfo = qEnvironmentVariable("KAVRO_PG_CONNINFO");
    if (conninfo.isEmpty())
        kavro::demo::usageError(
            QStringLiteral("informe o banco com --conninfo ou na variável KAVRO_PG_CONNINFO"));
    return conninfo;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    kavro::demo::readCommandLine(parser, programHelp());

    const QString conninfo = conninfoOf(parser);
    const kavro::demo::DemoOptions options =
        kavro::demo::readDataOptions(parser, SizeOptions::Movements);
    const bool replace = parser.isSet(QStringLiteral("replace"));
    kavro::demo::say(kavro::demo::loadStartText(options));
    return kavro::demo::reportLoad([&](const kavro::demo::DemoGenerator::Progress& progress) {
        return kavro::postgres_server::loadDemo(
            dbe::ParamList({QStringLiteral("CONNINFO=") + conninfo}), options, replace, progress);
    });
}
