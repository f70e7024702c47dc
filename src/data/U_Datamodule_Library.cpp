#include "data/U_Datamodule_Library.h"

#include "app/Application.h"
#include "data/SqlDialect.h"
#include "dbe/Database.h"
#include "dbe/Messages.h"
#include "dbe/Query.h"
#include "l10n/LanguageDispatcher.h"
#include "l10n/Localizer.h"
#include "l10n/ModuleCatalogue.h"
#include "l10n/QtTranslations.h"
#include "session/SessionSetup.h"
#include "translations/ModuleTexts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <dlfcn.h>

TDataModule_Library* DataModule_Library = nullptr;

namespace {

using data::DialectSql;

const DialectSql serverClock{QStringLiteral("SELECT kavro_sysdate() \"Data\""),
                             QStringLiteral("SELECT LOCALTIMESTAMP \"Data\"")};

// The company the component's own connection starts with: DEFAULT COMPANY, or 1 when it is
// missing or not a number.
double defaultCompany(const dbe::ParamList& params) {
    const auto text = params.value(QStringLiteral("DEFAULT COMPANY"));
    if (!text)
        return 1;
    bool ok = false;
    const double value = QLocale().toDouble(text->trimmed(), &ok);
    return ok ? value : 1;
}

} // namespace

TDataModule_Library::TDataModule_Library(QObject* owner, data::LibrarySettings settings,
                                         QString hostProgramFolder)
    : QObject(owner)
    , settings_(std::move(settings))
    , hostProgramFolder_(std::move(hostProgramFolder)) {
    setObjectName(QStringLiteral("DataModule_Library"));
    siLangDispatcher_Main = new l10n::LanguageDispatcher(
        {QStringLiteral("Portuguese"), QStringLiteral("Spanish"), QStringLiteral("English")}, this);
    siLangDispatcher_Main->setObjectName(QStringLiteral("siLangDispatcher_Main"));
    // The database engine's, the server objects' and the workbook's own messages follow the
    // module's language.
    dbe::setMessageLanguage(siLangDispatcher_Main->activeLanguage());
    connect(siLangDispatcher_Main, &l10n::LanguageDispatcher::activeLanguageChanged, this,
            [](int number) { dbe::setMessageLanguage(number); });
    // Qt's own texts (print and file dialogs, standard buttons) follow the language switch too.
    auto* qtTexts = new l10n::QtTranslations(this);
    qtTexts->setObjectName(QStringLiteral("qtTranslations"));
    qtTexts->setDispatcher(siLangDispatcher_Main);
    // The windows' own texts; installed after Qt's, so they are asked first.
    auto* moduleTexts = new l10n::ModuleCatalogue(translations::moduleCatalogueBaseName(),
                                                  translations::moduleCatalogueFolder(), this);
    moduleTexts->setObjectName(QStringLiteral("moduleTranslations"));
    moduleTexts->setDispatcher(siLangDispatcher_Main);
    Database1 = new dbe::Database(this);
    Database1->setObjectName(QStringLiteral("Database1"));
    Database1->setDatabaseName(data::libraryAlias);
    Database1->setDriverName(settings_.driver);
    Database1->setParams(designTimeParams(settings_));
    Database1->setAfterConnect([this](dbe::Database& sender) { Database1AfterConnect(sender); });
    cxLocalizer = new l10n::Localizer(this);
    cxLocalizer->setObjectName(QStringLiteral("cxLocalizer"));
    try {
        DataModuleCreate();
    } catch (...) {
        // Start-up goes on with the built-in texts; the error window is not installed yet, so
        // the application object's standard display shows what went wrong.
        app::Application::instance().handleException(this, std::current_exception());
    }
}

TDataModule_Library::~TDataModule_Library() {
    // The engine outlives the module (the host shares it); its messages return to Portuguese.
    dbe::setMessageLanguage(1);
    // Closing lets an adopted host connection go without closing it.
    Database1->close();
}

dbe::ParamList TDataModule_Library::designTimeParams(const data::LibrarySettings& settings) {
    dbe::ParamList params;
    params.append(QStringLiteral("SERVER NAME"), settings.server);
    if (!settings.database.isEmpty())
        params.append(QStringLiteral("DATABASE"), settings.database);
    const std::pair<const char*, const char*> fixed[] = {
        {"NET PROTOCOL", "TNS"},      {"OPEN MODE", "READ/WRITE"},
        {"SCHEMA CACHE SIZE", "8"},   {"LANGDRIVER", "BLLT1PT0"},
        {"SQLQRYMODE", "SERVER"},     {"SQLPASSTHRU MODE", "SHARED AUTOCOMMIT"},
        {"SCHEMA CACHE TIME", "-1"},  {"MAX ROWS", "-1"},
        {"BATCH COUNT", "200"},       {"ENABLE SCHEMA CACHE", "FALSE"},
        {"SCHEMA CACHE DIR", ""},     {"ENABLE BCD", "FALSE"},
        {"ENABLE INTEGERS", "FALSE"}, {"LIST SYNONYMS", "NONE"},
        {"ROWSET SIZE", "20"},        {"BLOBS TO CACHE", "6144"},
        {"BLOB SIZE", "8192"},
    };
    for (const auto& [name, value] : fixed)
        params.append(QString::fromLatin1(name), QString::fromLatin1(value));
    params.append(QStringLiteral("USER NAME"), settings.user);
    params.append(QStringLiteral("PASSWORD"), settings.password);
    params.append(QStringLiteral("DEFAULT COMPANY"), QStringLiteral("1"));
    params.append(QStringLiteral("KEEPALIVES"), settings.keepalives);
    if (!settings.statementTimeout.isEmpty())
        params.append(QStringLiteral("STATEMENT TIMEOUT"), settings.statementTimeout);
    return params;
}

namespace {

// The installed module's shared data folder (${datadir}/kavro), found from the file this code
// was loaded from, wherever the package was unpacked.
QString installedDataFolder() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void*>(&installedDataFolder), &info) == 0 || !info.dli_fname)
        return {};
    return QDir::cleanPath(QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath() +
                           QStringLiteral("/" KAVRO_LIBDIR_TO_DATADIR));
}

} // namespace

QString TDataModule_Library::translationFilePath() const {
    // The host's own file beside its program wins; the sample installed with the module is the
    // fallback.
    const QString folder =
        hostProgramFolder_.isEmpty() ? QCoreApplication::applicationDirPath() : hostProgramFolder_;
    const QString besideHost = QDir(folder).filePath(QStringLiteral("traducaodevexpress.ini"));
    if (QFileInfo::exists(besideHost))
        return besideHost;
    const QString installed =
        QDir(installedDataFolder()).filePath(QStringLiteral("traducaodevexpress.ini"));
    return !installedDataFolder().isEmpty() && QFileInfo::exists(installed) ? installed
                                                                            : besideHost;
}

void TDataModule_Library::DataModuleCreate() {
    // A missing file leaves the control pack's built-in texts.
    if (!cxLocalizer->loadFromFile(translationFilePath()))
        return;
    cxLocalizer->setLanguageIndex(1);
    cxLocalizer->setActive(true);
}

namespace {

// The preparation's statements run through the library's alias, like every other statement.
session::StatementRunner aliasRunner() {
    return [](const QString& sql, const QVariantMap& params) {
        dbe::Query query(data::libraryAlias);
        query.setSql(sql);
        for (auto it = params.begin(); it != params.end(); ++it)
            query.paramByName(it.key()).setValue(it.value());
        query.execSql();
    };
}

} // namespace

void TDataModule_Library::Database1AfterConnect(dbe::Database& Sender) {
    // The same preparation as the host's session, with the role's password from the settings.
    session::prepareSession(data::dialectOf(Sender),
                            {settings_.rolePassword, defaultCompany(Sender.params())},
                            aliasRunner());
}

void TDataModule_Library::SetEmpresa(double codigo_empresa) {
    session::setCurrentCompany(data::currentDialect(), codigo_empresa, aliasRunner());
}

QDateTime DataServidor() {
    dbe::Query query(data::libraryAlias);
    query.setSql(serverClock.in(data::currentDialect()));
    query.open();
    return query.fieldByName(QStringLiteral("Data")).asDateTime();
}
