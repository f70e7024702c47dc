/*
 * Stores an element's name and its designed box in millimetres, taking the geometry exactly as
 * given.
 */
#include "Element.h"

namespace report {

Element::Element(QString name)
    : name_(std::move(name)) {}

Element::~Element() = default;

void Element::setGeometry(double left, double top, double width, double height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
}

} // namespace report
