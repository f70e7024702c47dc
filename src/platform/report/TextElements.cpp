#include "TextElements.h"

#include "TextMeasurer.h"

namespace report {

void TextElement::renderBackground(const QRectF& box, std::vector<PageItem>& out) const {
    if (!background_)
        return;
    PageItem item;
    item.kind = ItemKind::Rectangle;
    item.rect = box;
    item.fill = *background_;
    item.element = name();
    out.push_back(std::move(item));
}

double TextElement::renderLine(RenderContext& context, const QRectF& box, const QString& text,
                               std::vector<PageItem>& out, bool pageNumbers) const {
    renderBackground(box, out);
    if (text.isEmpty() && !pageNumbers)
        return box.height();
    PageItem item;
    item.kind = ItemKind::Text;
    item.rect = box;
    item.text = text;
    item.font = context.fontIndex(font_);
    item.alignment = alignment_;
    item.color = font_.color;
    item.element = name();
    item.source = source();
    out.push_back(std::move(item));
    return box.height();
}

double Label::render(RenderContext& context, const QRectF& box, std::vector<PageItem>& out) const {
    return renderLine(context, box, text_, out);
}

double DataText::render(RenderContext& context, const QRectF& box,
                        std::vector<PageItem>& out) const {
    const QVariant value = context.fieldValue(pipeline(), field());
    return renderLine(context, box, valueText(value, displayFormat(), blankWhenZero()), out);
}

double Sum::render(RenderContext& context, const QRectF& box, std::vector<PageItem>& out) const {
    const QVariant value(context.sumValue(*this));
    return renderLine(context, box, valueText(value, displayFormat(), blankWhenZero()), out);
}

double Memo::render(RenderContext& context, const QRectF& box, std::vector<PageItem>& out) const {
    const QString content = field().isEmpty() ? text_
                                              : valueText(context.fieldValue(pipeline(), field()),
                                                          displayFormat(), blankWhenZero());
    const TextMeasurer& measurer = context.measurer();
    const double lineHeight = measurer.lineHeight(font());
    QStringList lines;
    if (wordWrap_) {
        lines = measurer.wrap(font(), content, box.width());
    } else {
        QString normalized = content;
        normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        lines = normalized.split(u'\n');
    }
    const double needed = lines.size() * lineHeight;
    const double height = stretch_ ? std::max(box.height(), needed) : box.height();
    renderBackground(QRectF(box.left(), box.top(), box.width(), height), out);
    const int fontIndex = context.fontIndex(font());
    for (int i = 0; i < lines.size(); ++i) {
        const double top = box.top() + i * lineHeight;
        // A memo that does not stretch shows only the lines that fit in its box.
        if (!stretch_ && top + lineHeight > box.bottom() + 1e-6)
            break;
        if (lines[i].isEmpty())
            continue;
        PageItem item;
        item.kind = ItemKind::Text;
        item.rect = QRectF(box.left(), top, box.width(), lineHeight);
        item.text = lines[i];
        item.font = fontIndex;
        item.alignment = alignment();
        item.color = font().color;
        item.element = name();
        out.push_back(std::move(item));
    }
    return height;
}

double SystemVariable::render(RenderContext& context, const QRectF& box,
                              std::vector<PageItem>& out) const {
    const QDateTime when = context.printDateTime();
    QString text;
    bool pageNumbers = false;
    switch (value_) {
    case SystemValue::PrintDateTime:
        text = when.toString(format_.isEmpty() ? QStringLiteral("dd/MM/yyyy HH:mm:ss") : format_);
        break;
    case SystemValue::PrintDate:
        text = when.toString(format_.isEmpty() ? QStringLiteral("dd/MM/yyyy") : format_);
        break;
    case SystemValue::PrintTime:
        text = when.toString(format_.isEmpty() ? QStringLiteral("HH:mm:ss") : format_);
        break;
    case SystemValue::PageNumber:
        text = kPageNumberMark;
        pageNumbers = true;
        break;
    case SystemValue::PageCount:
        text = kPageCountMark;
        pageNumbers = true;
        break;
    case SystemValue::PageNofN:
        text = QStringLiteral("Página %1 de %2").arg(kPageNumberMark, kPageCountMark);
        pageNumbers = true;
        break;
    }
    return renderLine(context, box, text, out, pageNumbers);
}

} // namespace report
