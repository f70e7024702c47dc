/*
 * Saves the parameters of a run as separate keys in one group of an INI file and builds them back
 * from the same keys. Each call opens its own settings object, so the file is the only state the
 * two functions share, and a key renamed in one must be renamed in the other. The texts
 * empresaLocalText and especieCaption are not stored, so they come back empty.
 */
#include "reports/CashFlowLastParameters.h"

#include <QSettings>
#include <memory>

namespace {

const QString kGroup = QStringLiteral("ultimos_parametros");
// Used for writing and reading alike: a date saved in another pattern would parse as null, and a
// null start or end discards the whole set.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

// The user's own settings file: kavro/fluxo-caixa-realizado.ini in the user's configuration.
std::unique_ptr<QSettings> userSettings() {
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                       QStringLiteral("kavro"),
                                       QStringLiteral("fluxo-caixa-realizado"));
}

} // namespace

void rememberCashFlowParameters(const CashFlowRunParameters& p) {
    const auto kept = userSettings();
    QSettings& settings = *kept;
    settings.beginGroup(kGroup);
    settings.setValue(QStringLiteral("data_inicial"), p.dataInicial.toString(kDateFormat));
    settings.setValue(QStringLiteral("data_final"), p.dataFinal.toString(kDateFormat));
    settings.setValue(QStringLiteral("data_base"), p.dataBase.toString(kDateFormat));
    settings.setValue(QStringLiteral("empresas"), p.empresas);
    settings.setValue(QStringLiteral("empresa_local"), p.empresaLocal);
    settings.setValue(QStringLiteral("especie"), p.especie);
    settings.setValue(QStringLiteral("analitico"), p.format == CashFlowFormat::Analitico);
    settings.setValue(QStringLiteral("valores_por_data"), p.showDayColumns);
    settings.endGroup();
    settings.sync();
}

std::optional<CashFlowRunParameters> rememberedCashFlowParameters() {
    const auto kept = userSettings();
    QSettings& settings = *kept;
    settings.beginGroup(kGroup);
    CashFlowRunParameters p;
    p.dataInicial =
        QDate::fromString(settings.value(QStringLiteral("data_inicial")).toString(), kDateFormat);
    p.dataFinal =
        QDate::fromString(settings.value(QStringLiteral("data_final")).toString(), kDateFormat);
    p.dataBase =
        QDate::fromString(settings.value(QStringLiteral("data_base")).toString(), kDateFormat);
    // With nothing saved, both dates parse as null and the check reports a missing initial date,
    // so a first run ends here. The base date is not checked and may come back null.
    if (checkCashFlowPeriod(p.dataInicial, p.dataFinal) != CashFlowPeriodProblem::None)
        return std::nullopt;
    p.empresas = settings.value(QStringLiteral("empresas")).toString();
    p.empresaLocal = settings.value(QStringLiteral("empresa_local")).toInt();
    // A missing key reads as "0", which means every species.
    p.especie = settings.value(QStringLiteral("especie"), QStringLiteral("0")).toString();
    p.format = settings.value(QStringLiteral("analitico")).toBool() ? CashFlowFormat::Analitico
                                                                    : CashFlowFormat::Sintetico;
    p.showDayColumns = settings.value(QStringLiteral("valores_por_data")).toBool();
    return p;
}
