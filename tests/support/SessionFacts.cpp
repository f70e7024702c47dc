/*
 * Reads a session's settings and login with one query, then probes whether it may read the finance
 * data. The columns come in the same order from both servers, since the fields are filled by
 * position.
 */
#include "SessionFacts.h"

#include "dbe/DbError.h"

namespace kavro::test {

SessionFacts sessionFactsOf(dbe::HostConnection& session) {
    const bool postgres = session.driverName() == QLatin1String("POSTGRES");
    // The true argument makes PostgreSQL return null for a company setting that was never made,
    // where it would otherwise raise an error.
    const dbe::ResultSet row = session.execute(
        postgres ? QStringLiteral("SELECT current_setting('DateStyle'), current_setting('role'),"
                                  " current_setting('kavro.empresa', true), session_user::text")
                 : QStringLiteral("SELECT kavro_current_setting('DateStyle'),"
                                  " kavro_current_setting('role'),"
                                  " kavro_current_setting('kavro.empresa'), kavro_user()"));
    SessionFacts facts;
    facts.dateStyle = row.value(0, 0).toString();
    facts.role = row.value(0, 1).toString().toLower();
    facts.company = row.value(0, 2).toString();
    facts.user = row.value(0, 3).toString().toLower();
    try {
        // The count itself is unused. Any DbError here reads as no access, while other exceptions
        // reach the caller.
        session.execute(QStringLiteral("SELECT count(*) FROM kavro_fin.banco"));
        facts.readsFinance = true;
    } catch (const dbe::DbError&) {
        facts.readsFinance = false;
    }
    return facts;
}

} // namespace kavro::test
