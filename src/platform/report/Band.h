#pragma once

#include "Element.h"

#include <functional>
#include <memory>
#include <vector>

namespace report {

enum class BandKind { Title, PageHeader, GroupHeader, GroupFooter, Detail, PageFooter, Summary };

// A horizontal strip of the report printed at its moment (once, per page, per group, per
// record). It grows to hold elements that grow.
class Band {
public:
    using Event = std::function<void(Band&)>;

    explicit Band(BandKind kind, QString name = {});
    ~Band();
    Band(const Band&) = delete;
    Band& operator=(const Band&) = delete;

    BandKind kind() const { return kind_; }
    const QString& name() const { return name_; }
    void setName(const QString& name) { name_ = name; }

    double height() const { return height_; }
    void setHeight(double mm) { height_ = mm; }
    bool isVisible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }

    template <class T> T& add(const QString& name) {
        auto element = std::make_unique<T>(name);
        T& ref = *element;
        elements_.push_back(std::move(element));
        return ref;
    }
    const std::vector<std::unique_ptr<Element>>& elements() const { return elements_; }

    // This band's element of the name (compared without regard to case), looking into its
    // sub-reports too; null when there is none.
    Element* findElement(const QString& name) const;
    // Calls the function for each element, sub-reports' elements included.
    void forEachElement(const std::function<void(Element&)>& function) const;

    // Runs each time the band is about to print, with its report's data on the band's record;
    // it may change texts and visibility.
    void setBeforePrint(Event event) { beforePrint_ = std::move(event); }
    void fireBeforePrint();

private:
    BandKind kind_;
    QString name_;
    double height_ = 0;
    bool visible_ = true;
    std::vector<std::unique_ptr<Element>> elements_;
    Event beforePrint_;
};

} // namespace report
