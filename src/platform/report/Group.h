#pragma once

#include "Band.h"

#include <functional>

namespace report {

// Records of the report's pipeline with one value of the break field, framed by a header and a
// footer. Groups nest in the order they were added, the first outermost.
class Group {
public:
    Group(QString name, QString breakField);

    const QString& name() const { return name_; }
    const QString& breakField() const { return breakField_; }

    // Each group after the first starts on a new page.
    bool startsNewPage() const { return newPage_; }
    void setNewPage(bool on) { newPage_ = on; }
    // The header prints again at the top of every page on which the group continues.
    bool reprintsHeader() const { return reprintHeader_; }
    void setReprintHeader(bool on) { reprintHeader_ = on; }

    // Makes each first printing of the header a section of the report's outline, at `level`.
    // The text is asked for after the header's before-print event, with the data on the
    // header's record. Repetitions on continuation pages add nothing.
    using OutlineText = std::function<QString()>;
    void setOutline(int level, OutlineText text);
    bool hasOutline() const { return bool(outlineText_); }
    int outlineLevel() const { return outlineLevel_; }
    QString outlineText() const { return outlineText_ ? outlineText_() : QString(); }

    Band& header() { return header_; }
    Band& footer() { return footer_; }
    const Band& header() const { return header_; }
    const Band& footer() const { return footer_; }

private:
    QString name_;
    QString breakField_;
    bool newPage_ = false;
    bool reprintHeader_ = true;
    int outlineLevel_ = 0;
    OutlineText outlineText_;
    Band header_;
    Band footer_;
};

} // namespace report
