#include "library/SessionBinding.h"

#include "app/Application.h"
#include "data/U_Datamodule_Library.h"
#include "dbe/Database.h"
#include "dbe/DbError.h"
#include "dbe/Messages.h"
#include "dbe/Query.h"
#include "forms/U_Erro.h"
#include "l10n/LanguageDispatcher.h"
#include "library/LibraryGlobals.h"

#include <QRegularExpression>
#include <QStringList>

QString LeParametrosSessao() {
    dbe::Query query(QStringLiteral("data_base"));
    query.setSql(QStringLiteral(
        "select * from kavro.kavro_session where name like '*BDE*%' order by n_value"));
    query.open();
    QStringList lines;
    for (; !query.eof(); query.next()) {
        const QString name =
            query.fieldByName(QStringLiteral("name")).asString().remove(QStringLiteral("*BDE*"));
        const QString value = query.fieldByName(QStringLiteral("c_value")).asString();
        lines.append(name + QLatin1Char('=') + value);
    }
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");

    query.setSql(QStringLiteral("delete from kavro.kavro_session where name like '*BDE*%'"));
    query.execSql();
    return text;
}

namespace library {

int languageFromParams(const dbe::ParamList& params) {
    const std::optional<QString> stored = params.value(QStringLiteral("LANGUAGE"));
    if (!stored)
        return 1;
    // Converted exactly as stored: leading blanks are allowed, anything after the digits is not.
    static const QRegularExpression integer(QStringLiteral("^ *[+-]?[0-9]+$"));
    const QString& value = *stored;
    bool ok = false;
    const int language = integer.match(value).hasMatch() ? value.trimmed().toInt(&ok) : 0;
    // A language the host got wrong would otherwise show the user another language silently.
    if (!ok || language < 1 || language > 3)
        throw dbe::DbError(
            dbe::localized(
                "Idioma inválido nos parâmetros da sessão: LANGUAGE=%1 (use 1 Português, 2 Español "
                "ou 3 English).",
                "Idioma no válido en los parámetros de la sesión: LANGUAGE=%1 (use 1 Português, "
                "2 Español o 3 English).",
                "Invalid language in the session parameters: LANGUAGE=%1 (use 1 Português, "
                "2 Español or 3 English).")
                .arg(value));
    return language;
}

void bindToHostSession(dbe::ConnectionHandle handle) {
    app::Application& application = app::Application::instance();
    application.ensureQApplication();
    application.setExceptionHandler([](QObject* sender, const std::exception& error) {
        if (F_Erro)
            F_Erro->Translate(sender, error);
    });

    dbe::Database& database = *DataModule_Library->Database1;
    database.close(); // closes its data sets; an adopted handle is let go, never closed
    database.adopt(handle);
    const QString parameterText = LeParametrosSessao();
    database.release();
    const dbe::ParamList params = dbe::ParamList::fromText(parameterText);
    // Refused before the module is bound: a report must not open in a language nobody asked for.
    const int language = languageFromParams(params);
    database.setParams(params);
    database.adopt(handle);

    // A number the dispatcher does not have counts as no language at all.
    l10n::LanguageDispatcher& dispatcher = *DataModule_Library->siLangDispatcher_Main;
    if (!dispatcher.setActiveLanguage(language))
        dispatcher.setActiveLanguage(1);
}

} // namespace library
