/*
 * Runs a band's before-print hook and walks its elements depth first, descending into the bands
 * nested in them.
 */
#include "Band.h"

namespace report {

Band::Band(BandKind kind, QString name)
    : kind_(kind)
    , name_(std::move(name)) {}

Band::~Band() = default;

void Band::fireBeforePrint() {
    if (beforePrint_)
        beforePrint_(*this);
}

// An element is compared before its nested bands are searched, and the first match ends the
// search, so later duplicates of a name are not reached.
Element* Band::findElement(const QString& name) const {
    for (const auto& element : elements_) {
        if (element->name().compare(name, Qt::CaseInsensitive) == 0)
            return element.get();
        for (const Band* band : element->nestedBands()) {
            if (Element* found = band->findElement(name))
                return found;
        }
    }
    return nullptr;
}

void Band::forEachElement(const std::function<void(Element&)>& function) const {
    for (const auto& element : elements_) {
        function(*element);
        for (const Band* band : element->nestedBands())
            band->forEachElement(function);
    }
}

} // namespace report
