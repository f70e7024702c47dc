#include "Band.h"

#include "SubReport.h"

namespace report {

Band::Band(BandKind kind, QString name)
    : kind_(kind)
    , name_(std::move(name)) {}

Band::~Band() = default;

void Band::fireBeforePrint() {
    if (beforePrint_)
        beforePrint_(*this);
}

Element* Band::findElement(const QString& name) const {
    for (const auto& element : elements_) {
        if (element->name().compare(name, Qt::CaseInsensitive) == 0)
            return element.get();
        if (auto* sub = dynamic_cast<SubReport*>(element.get())) {
            for (Band* band : {&sub->title(), &sub->detail(), &sub->summary()}) {
                if (Element* found = band->findElement(name))
                    return found;
            }
        }
    }
    return nullptr;
}

void Band::forEachElement(const std::function<void(Element&)>& function) const {
    for (const auto& element : elements_) {
        function(*element);
        if (auto* sub = dynamic_cast<SubReport*>(element.get())) {
            for (Band* band : {&sub->title(), &sub->detail(), &sub->summary()})
                band->forEachElement(function);
        }
    }
}

SubReport::SubReport(QString name)
    : Element(std::move(name))
    , title_(BandKind::Title)
    , detail_(BandKind::Detail)
    , summary_(BandKind::Summary) {}

SubReport::~SubReport() = default;

double SubReport::render(RenderContext&, const QRectF& box, std::vector<PageItem>&) const {
    return box.height();
}

} // namespace report
