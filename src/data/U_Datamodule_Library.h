#pragma once

#include "LibrarySettings.h"
#include "dbe/ParamList.h"

#include <QDateTime>
#include <QObject>
#include <QString>

namespace dbe {
class Database;
}
namespace l10n {
class LanguageDispatcher;
class Localizer;
} // namespace l10n

// The library's one non-visual module: the only database component, known to every query by
// the alias "Data_Base", the statements that prepare a session of its own, and the operation
// that sets the session's current company.
class TDataModule_Library : public QObject {
    Q_OBJECT
public:
    // `hostProgramFolder` is where the host's program file lives (the translation file of the
    // control pack sits beside it); empty means the running executable's folder.
    explicit TDataModule_Library(QObject* owner = nullptr,
                                 data::LibrarySettings settings = data::LibrarySettings::load(),
                                 QString hostProgramFolder = {});
    ~TDataModule_Library() override;

    l10n::LanguageDispatcher* siLangDispatcher_Main = nullptr;
    dbe::Database* Database1 = nullptr;
    l10n::Localizer* cxLocalizer = nullptr;

    // The control pack's translation file beside the host's program.
    QString translationFilePath() const;

    // Makes `codigo_empresa` the session's current company.
    void SetEmpresa(double codigo_empresa);

    // The connection parameters the component starts with, before the host replaces them.
    static dbe::ParamList designTimeParams(const data::LibrarySettings& settings);

private:
    void DataModuleCreate();
    void Database1AfterConnect(dbe::Database& Sender);

    data::LibrarySettings settings_;
    QString hostProgramFolder_;
};

// The database server's current date and time.
QDateTime DataServidor();

extern TDataModule_Library* DataModule_Library;
