#pragma once

#include "Band.h"
#include "Group.h"
#include "PageModel.h"
#include "PageSetup.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QPrinter;

namespace report {

class LayoutEngine;
class Pipeline;

inline const QString kDeviceScreen = QStringLiteral("Screen");
inline const QString kDevicePrinter = QStringLiteral("Printer");
inline const QString kDevicePdfFile = QStringLiteral("PDFFile");

// A banded report: page settings, the main pipeline, the bands and nested groups, and the
// device its output goes to. Generating lays the pages out once into a page model that is kept
// until the next generation; every device draws that model.
class Report : public QObject {
    Q_OBJECT
public:
    using Event = std::function<void(Report&)>;

    explicit Report(QObject* parent = nullptr);
    ~Report() override;

    // Page settings. Element positions are designed for the design orientation; turning the
    // page moves right-anchored elements by the change of the printable width.
    const PageSetup& pageSetup() const { return setup_; }
    void setPaperSize(const QSizeF& uprightMm) { setup_.paper = uprightMm; }
    void setMargins(const Margins& margins) { setup_.margins = margins; }
    Orientation orientation() const { return setup_.orientation; }
    void setOrientation(Orientation orientation) { setup_.orientation = orientation; }
    Orientation designOrientation() const { return designOrientation_; }
    void setDesignOrientation(Orientation orientation) { designOrientation_ = orientation; }

    const QString& printJobName() const { return jobName_; }
    void setPrintJobName(const QString& name) { jobName_ = name; }

    Pipeline* pipeline() const { return pipeline_; }
    void setPipeline(Pipeline* pipeline) { pipeline_ = pipeline; }

    Band& title() { return title_; }
    Band& pageHeader() { return pageHeader_; }
    Band& detail() { return detail_; }
    Band& pageFooter() { return pageFooter_; }
    Band& summary() { return summary_; }
    const Band& title() const { return title_; }
    const Band& pageHeader() const { return pageHeader_; }
    const Band& detail() const { return detail_; }
    const Band& pageFooter() const { return pageFooter_; }
    const Band& summary() const { return summary_; }

    // Adds a group inside the groups added before it.
    Group& addGroup(const QString& name, const QString& breakField);
    const std::vector<std::unique_ptr<Group>>& groups() const { return groups_; }

    // Lookup by name without regard to case, sub-reports included; null when absent.
    Element* findElement(const QString& name) const;
    template <class T> T* findElementAs(const QString& name) const {
        return dynamic_cast<T*>(findElement(name));
    }
    Band* findBand(const QString& name);
    Group* findGroup(const QString& name);
    // Every band, in print order.
    std::vector<const Band*> bands() const;
    std::vector<Band*> bands();

    void setBeforePrint(Event event) { beforePrint_ = std::move(event); }

    // Output: "Screen", "Printer" or "PDFFile".
    const QString& deviceType() const { return deviceType_; }
    void setDeviceType(const QString& device) { deviceType_ = device; }
    const QString& outputFileName() const { return outputFileName_; }
    void setOutputFileName(const QString& path) { outputFileName_ = path; }
    bool showsPrintDialog() const { return showPrintDialog_; }
    void setShowPrintDialog(bool on) { showPrintDialog_ = on; }
    bool showsCancelDialog() const { return showCancelDialog_; }
    void setShowCancelDialog(bool on) { showCancelDialog_ = on; }
    // The printer of the "Printer" device; its settings survive between printouts.
    QPrinter& printer();
    // Parent of the dialogs the devices show (a widget; the engine itself shows none).
    void setDialogParent(QObject* parent) { dialogParent_ = parent; }
    QObject* dialogParent() const { return dialogParent_; }
    // The viewer showing this report, which the "Screen" device generates into instead of
    // opening a preview window; null when none shows it.
    void attachViewer(QObject* viewer) { viewer_ = viewer; }
    QObject* attachedViewer() const { return viewer_; }

    // Runs the report (its before-print event, data and band events) and lays out the pages,
    // kept whole or, for a device that draws them once in order, compact.
    std::shared_ptr<const PageSet> generate(PageRetention retention = PageRetention::Whole);
    bool isGenerating() const { return generating_; }

    // The same run a part at a time, for a viewer that shows pages as they are finished:
    // beginGeneration() fires the before-print event and gives the page set that each
    // generateStep() extends; the step that finishes the report completes the set, which then
    // is what generate() would have given. An error ends the generation and propagates.
    std::shared_ptr<const PageSet> beginGeneration(PageRetention retention = PageRetention::Whole);
    // Lays out one more record of the main data; false once the report is complete, or when no
    // generation runs.
    bool generateStep();
    // Gives up the generation in progress, keeping the pages finished, and calls the cancel
    // handler (so a statement still reading data can be cancelled).
    void stopGeneration();
    void setCancelHandler(std::function<void()> handler) { cancelHandler_ = std::move(handler); }
    // The pages of the last generation; null before the first.
    std::shared_ptr<const PageSet> pages() const { return pages_; }

    // Sends the report to its device. A registered device ("Screen", from the report's widgets
    // library, generates into the viewer showing this report or a preview window) runs the
    // report its own way; the others show the print dialog when it is on, generate, and draw.
    // Returns false when the user cancelled.
    bool print();
    // Draws pages already generated on the printer, with the dialogs of the "Printer" device.
    // `currentPage` (1-based; 0 for none) is offered as the print range "current page".
    bool printPages(const PageSet& pages, int currentPage = 0);

Q_SIGNALS:
    void generationStarted();
    void pageGenerated(int pageCount);
    void generationFinished(int pageCount);

private:
    friend class LayoutEngine;
    void fireBeforePrint();
    void notifyPage(int pageCount);

    PageSetup setup_;
    Orientation designOrientation_ = Orientation::Portrait;
    QString jobName_ = QStringLiteral("Report");
    Pipeline* pipeline_ = nullptr;
    Band title_;
    Band pageHeader_;
    Band detail_;
    Band pageFooter_;
    Band summary_;
    std::vector<std::unique_ptr<Group>> groups_;
    Event beforePrint_;
    QString deviceType_ = kDeviceScreen;
    QString outputFileName_;
    bool showPrintDialog_ = true;
    bool showCancelDialog_ = true;
    std::unique_ptr<QPrinter> printer_;
    QPointer<QObject> dialogParent_;
    QPointer<QObject> viewer_;
    std::shared_ptr<const PageSet> pages_;
    std::unique_ptr<LayoutEngine> engine_; // while a generation runs
    std::function<void()> cancelHandler_;
    bool generating_ = false;
    bool stepping_ = false;
    bool stopRequested_ = false;
};

} // namespace report
