#include "Group.h"

namespace report {

Group::Group(QString name, QString breakField)
    : name_(std::move(name))
    , breakField_(std::move(breakField))
    , header_(BandKind::GroupHeader)
    , footer_(BandKind::GroupFooter) {}

} // namespace report
