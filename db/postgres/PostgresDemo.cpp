#include "kavro/postgres_server/PostgresDemo.h"

#include "PostgresCopySink.h"
#include "kavro/postgres_server/PostgresServer.h"

#include <dbe/DbError.h>
#include <dbe/HostConnection.h>

namespace kavro::postgres_server {

demo::DemoSummary loadDemo(const dbe::ParamList& params, const demo::DemoOptions& options,
                           bool replace, const demo::DemoGenerator::Progress& progress) {
    dbe::HostConnection connection(QStringLiteral("POSTGRES"), params);
    createSchemas(connection, {.replace = replace});
    try {
        demo::DemoSummary summary;
        {
            PostgresCopySink sink(params);
            demo::DemoGenerator generator(options, sink);
            generator.setProgress(progress);
            summary = generator.run();
        }
        // The summary of the movements by day, summed once here rather than by the first
        // report (every day the generator wrote is marked).
        connection.execute(QStringLiteral("SELECT kavro_fin.atualiza_fluxo_caixa_dia()"));
        connection.execute(QStringLiteral("ANALYZE"));
        return summary;
    } catch (...) {
        try {
            connection.execute(QStringLiteral(
                "DROP SCHEMA IF EXISTS kavro, kavro_fis, kavro_fin, kavro_ger CASCADE"));
        } catch (const dbe::DbError&) {
            // The connection is gone; the caller sees the first error.
        }
        throw;
    }
}

} // namespace kavro::postgres_server
