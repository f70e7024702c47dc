/*
 * Prepares the cash-flow report for a run and fills its changing parts while it prints. The
 * constructor checks the sources and builds the report once; after that, the format options and
 * the chart switch only show, hide or resize elements that already exist. Texts set for the run
 * wait in texts_ until the before-print event copies them into labels. Each time the fortnight
 * header prints, it works out its 15 dates from the current movement row, passes them to the
 * closing chart and names the fortnight whose balances are wanted.
 */
#include "CashFlowLayout.h"

#include "app/DateFormat.h"
#include "data/DatabaseRoutines.h"
#include "report/GraphicElements.h"
#include "report/LineChart.h"
#include "report/Pipeline.h"
#include "report/ReportError.h"
#include "report/TextElements.h"
#include "reports/CashFlowDesign.h"

#include <stdexcept>

using namespace report;

CashFlowLayout::CashFlowLayout(CashFlowSources sources, CashFlowSessionFacts facts)
    : sources_(std::move(sources))
    , facts_(std::move(facts)) {
    if (!sources_.ppRelatorio || !sources_.ppBDEPipelineSaldo ||
        !sources_.ppBDEPipelineSaldoFinal || !sources_.reopenBalances) {
        throw std::invalid_argument(
            "CashFlowLayout needs the movements, balance and closing pipelines and the "
            "balance reopening hook");
    }
    // Session facts the caller left out fall back to the database routines. They are wrapped in
    // functions, so nothing is asked of the database until the report prints.
    if (!facts_.logo)
        facts_.logo = [] { return LogotipoEmpresa(); };
    if (!facts_.userName)
        facts_.userName = [] { return UsuarioBanco(); };
    build();
}

CashFlowLayout::~CashFlowLayout() = default;

Element& CashFlowLayout::element(const QString& name) const {
    Element* found = report_.findElement(name);
    if (!found)
        throw ReportError(QStringLiteral("O elemento %1 não existe no relatório.").arg(name));
    return *found;
}

template <class T> T& CashFlowLayout::elementAs(const QString& name) const {
    // The cast is checked, so an element that exists under the name but has another type raises a
    // ReportError instead of being used wrongly.
    auto* typed = dynamic_cast<T*>(&element(name));
    if (!typed)
        throw ReportError(QStringLiteral("O elemento %1 não é do tipo esperado.").arg(name));
    return *typed;
}

void CashFlowLayout::setCompaniesText(const QString& text) {
    elementAs<Label>(QStringLiteral("ppLbl_DescricaoEmpresaAnalitico")).setText(text);
}

void CashFlowLayout::applyFormatOptions(bool showDayColumns, CashFlowFormat format) {
    for (Element* dayColumnElement : dayColumnElements_)
        dayColumnElement->setVisible(showDayColumns);
    // The layout can serve several runs, so landscape is restored first; otherwise a portrait run
    // would leave its orientation to the next one. Only the synthetic format without day columns
    // then turns to portrait.
    report_.setOrientation(Orientation::Landscape);

    const bool analytic = format == CashFlowFormat::Analitico;
    report_.findBand(QStringLiteral("ppGroupHeaderBand7"))->setVisible(analytic);
    report_.findBand(QStringLiteral("ppDetailBand2"))->setVisible(analytic);
    groupFooterName_->setVisible(!analytic);
    if (!analytic && !showDayColumns)
        report_.setOrientation(Orientation::Portrait);
    // Must come after the orientation is settled, because the chart's height is taken from the
    // page height.
    sizeClosingChart();
}

void CashFlowLayout::setClosingChartPage(bool on) {
    // Visibility is set first because sizeClosingChart() reads it to choose between a full-page
    // band and none.
    closingChart_->setVisible(on);
    sizeClosingChart();
}

// As tall as a fresh page's room below the repeated date row, so that the chart fits only on
// a page of its own, in either orientation.
void CashFlowLayout::sizeClosingChart() {
    LineChart& chart = *closingChart_;
    Band& band = *report_.findBand(QStringLiteral("ppGroupFooterBand3"));
    if (!chart.isVisible()) {
        // A hidden chart must not leave its room behind: the band would still claim a page at the
        // end of each fortnight.
        band.setHeight(0);
        return;
    }
    const PageSetup& setup = report_.pageSetup();
    // With a page height of 210, margins of 10 each, header 20, footer 10 and date row 9, the room
    // is 210 - 20 - 30 - 9 - 1 = 150. A chart whose top is at 6 then gets a height of 140.
    const double room = setup.pageSize().height() - setup.margins.top - setup.margins.bottom -
                        report_.pageHeader().height() - report_.pageFooter().height() -
                        report_.findBand(QStringLiteral("ppGroupHeaderBand3"))->height() - 1.0;
    band.setHeight(room);
    chart.setHeight(room - chart.top() - 4.0);
}

bool CashFlowLayout::closingChartPage() const {
    return closingChart_->isVisible();
}

void CashFlowLayout::ppReportBeforePrint() {
    elementAs<Label>(QStringLiteral("ppLbl_TipoRelatorioAnalitico"))
        .setText(cashflow::design::kTitlePrefix + texts_.formatCaption);
    elementAs<Label>(QStringLiteral("Lbl_DescricaoEmpresaLocalAnalitico"))
        .setText(texts_.localCompany);
    elementAs<Label>(QStringLiteral("Lbl_DataBaseAnalitico"))
        .setText(texts_.baseDate.isValid() ? app::dateTimeToText(texts_.baseDate) : QString());
    elementAs<Label>(QStringLiteral("ppLBL_EspecieAnalitico")).setText(texts_.speciesCaption);

    // The logo is read once per layout; a failure leaves it empty and is not tried again.
    auto& logo = elementAs<Image>(QStringLiteral("ppImageAnalitico"));
    if (logo.isVisible() && logo.tag() == 0) {
        // The tag marks the attempt and is set before the call, so a call that throws counts too.
        // A hidden logo does not use up the attempt.
        logo.setTag(1);
        try {
            if (const std::optional<QImage> picture = facts_.logo())
                logo.setPicture(*picture);
        } catch (...) {
            logo.setPicture(QImage());
        }
    }

    elementAs<Label>(QStringLiteral("ppNomeUsuarioAnalitico"))
        .setText(cashflow::design::kUserCaption + QLatin1Char(' ') + facts_.userName());
}

void CashFlowLayout::ppGroupHeaderBand3BeforePrint() {
    const int quinzena = sources_.ppRelatorio->valueByName(QStringLiteral("QUINZENA")).toInt();
    // Through the short date text and back, as typed dates are read: no time of day remains.
    QDateTime initial = texts_.initialDate;
    // Without an initial date in the run texts, the one carried by the movement row is used.
    if (!initial.isValid())
        initial = sources_.ppRelatorio->valueByName(QStringLiteral("P_DATA_INICIAL")).toDateTime();
    const QDate first = app::textToDateTime(app::dateToText(initial.date())).date();
    QStringList days;
    for (int k = 1; k <= 15; ++k) {
        // Fortnights are blocks of 15 days counted from the initial date, not halves of a calendar
        // month. From 1 March, fortnight 1 runs from 16 March (k = 1, 15 days added) to 30 March
        // (k = 15, 29 days added).
        const QDate day =
            first.isValid() ? first.addDays(15 * qint64(quinzena) + (k - 1)) : QDate();
        dateLabels_[size_t(k - 1)]->setText(app::dateToText(day));
        days << day.toString(QStringLiteral("dd/MM"));
    }
    closingChart_->setCategories(days);
    // The title takes its two dates from the first and last labels, so it has to follow the loop
    // that fills them.
    closingChart_->setTitle(cashflow::design::closingChartTitle(dateLabels_.front()->text(),
                                                                dateLabels_.back()->text()));
    sources_.reopenBalances(quinzena);
}
