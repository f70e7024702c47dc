/*
 * Sets up a group with its own header and footer bands.
 */
#include "Group.h"

#include <algorithm>

namespace report {

Group::Group(QString name, QString breakField)
    : name_(std::move(name))
    , breakField_(std::move(breakField))
    , header_(BandKind::GroupHeader)
    , footer_(BandKind::GroupFooter) {}

void Group::setOutline(int level, OutlineText text) {
    // Negative levels become 0; an empty text function leaves the group without an outline.
    outlineLevel_ = std::max(0, level);
    outlineText_ = std::move(text);
}

} // namespace report
