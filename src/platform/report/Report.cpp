#include "Report.h"

#include <QPrinter>

namespace report {

Group& Report::addGroup(const QString& name, const QString& breakField) {
    groups_.push_back(std::make_unique<Group>(name, breakField));
    return *groups_.back();
}

std::vector<const Band*> Report::bands() const {
    std::vector<const Band*> all{&title_, &pageHeader_};
    for (const auto& group : groups_)
        all.push_back(&group->header());
    all.push_back(&detail_);
    for (auto it = groups_.rbegin(); it != groups_.rend(); ++it)
        all.push_back(&(*it)->footer());
    all.push_back(&pageFooter_);
    all.push_back(&summary_);
    return all;
}

std::vector<Band*> Report::bands() {
    std::vector<Band*> all;
    for (const Band* band : std::as_const(*this).bands())
        all.push_back(const_cast<Band*>(band)); // the bands are this report's own members
    return all;
}

Element* Report::findElement(const QString& name) const {
    for (const Band* band : bands()) {
        if (Element* element = band->findElement(name))
            return element;
    }
    return nullptr;
}

Band* Report::findBand(const QString& name) {
    for (Band* band : bands()) {
        if (band->name().compare(name, Qt::CaseInsensitive) == 0)
            return band;
    }
    return nullptr;
}

Group* Report::findGroup(const QString& name) {
    for (const auto& group : groups_) {
        if (group->name().compare(name, Qt::CaseInsensitive) == 0)
            return group.get();
    }
    return nullptr;
}

QPrinter& Report::printer() {
    if (!printer_)
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

void Report::fireBeforePrint() {
    if (beforePrint_)
        beforePrint_(*this);
}

void Report::notifyPage(int pageCount) {
    Q_EMIT pageGenerated(pageCount);
}

} // namespace report
