#include "SqliteDemoLoader.h"

#include "HostConnectionSink.h"
#include "SqliteBulkLoad.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <dbe/DbError.h>
#include <dbe/HostConnection.h>
#include <kavro/sqlite_server/SqliteServer.h>
#include <malloc.h>

namespace kavro::demo {
namespace {

// Each row costs the database a few short-lived allocations near the top of the heap; with
// glibc's default thresholds the heap grows and is given back to the system around them row
// after row, which took most of a large load's time in the kernel. Keeping some spare memory
// at the top ends that.
void keepSpareHeap() {
    constexpr int spare = 64 * 1024 * 1024;
    mallopt(M_TRIM_THRESHOLD, spare);
    mallopt(M_TOP_PAD, 16 * 1024 * 1024);
}

} // namespace

DemoSummary loadSqliteDemo(const QString& folder, const DemoOptions& options,
                           const QString& rolePassword, const DemoGenerator::Progress& progress) {
    const QString target = QDir(folder).absolutePath();
    const QString staging = target + QStringLiteral("/.kavro-em-construcao");
    // A new demo folder is its owner's alone, as the database files in it are.
    if (!QFileInfo::exists(target) &&
        !(QDir().mkpath(target) &&
          QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                            QFileDevice::ExeOwner)))
        throw dbe::DbError(QStringLiteral("Não foi possível criar a pasta %1").arg(target));
    QDir(staging).removeRecursively();
    keepSpareHeap();
    try {
        kavro::sqlite_server::createDatabase(staging, {rolePassword, true});
        DemoSummary summary;
        {
            dbe::HostConnection connection(QStringLiteral("SQLITE"),
                                           kavro::sqlite_server::connectionParams(staging));
            connection.execute(QStringLiteral("SELECT kavro_set_role('KAVRO_USER', :senha)"),
                               {{QStringLiteral("senha"), rolePassword}});
            // A database being built is thrown away if anything fails, so skip the syncs and
            // keep the rollback journals in memory.
            for (const char* schema : {"main", "kavro_fis", "kavro_fin", "kavro_ger"}) {
                const QString name = QString::fromLatin1(schema);
                connection.execute(QStringLiteral("PRAGMA %1.synchronous = OFF").arg(name));
                connection.execute(QStringLiteral("PRAGMA %1.journal_mode = MEMORY").arg(name));
                connection.execute(QStringLiteral("PRAGMA %1.cache_size = -65536").arg(name));
            }
            SqliteBulkLoad bulk(connection);
            {
                HostConnectionSink sink(connection);
                DemoGenerator generator(options, sink);
                generator.setProgress(progress);
                summary = generator.run();
            }
            bulk.finish();
            // The summary of the movements by day, summed once here rather than by the first
            // report (every day the generator wrote is marked).
            connection.execute(
                QStringLiteral("INSERT INTO kavro_fin.fluxo_caixa_atualiza (pedido) VALUES (1)"));
            // Statistics for the planner, so the report's joins start from the date range.
            connection.execute(QStringLiteral("ANALYZE"));
        }
        kavro::sqlite_server::moveDatabase(staging, target);
        QDir(staging).removeRecursively();
        return summary;
    } catch (...) {
        QDir(staging).removeRecursively();
        throw;
    }
}

} // namespace kavro::demo
