/*
 * Turns laid-out pages into plain text that can be compared line by line. dumpPages() walks the
 * pages and their items in stored order and gets one line per item from itemLine(), which puts
 * together the small formatters for numbers, boxes, fonts, pens and quoted text. Changing any of
 * these formats changes every stored dump that contains it.
 */
#include "PageDump.h"

#include <QTextStream>

namespace report::test {
namespace {

// One decimal, without a "-0.0" for what rounds to nothing.
QString mm(double value) {
    QString text = QString::number(value, 'f', 1);
    // A value such as -0.04 formats as -0.0, which would differ from 0.0 in a comparison though
    // both round to the same place.
    if (text == QLatin1String("-0.0"))
        text = QStringLiteral("0.0");
    return text;
}

QString box(const QRectF& rect) {
    return QStringLiteral("%1 %2 %3 %4")
        .arg(mm(rect.left()), mm(rect.top()), mm(rect.width()), mm(rect.height()));
}

QString kindName(ItemKind kind) {
    switch (kind) {
    case ItemKind::Text:
        return QStringLiteral("text");
    case ItemKind::Line:
        return QStringLiteral("line");
    case ItemKind::Rectangle:
        return QStringLiteral("rect");
    case ItemKind::Ellipse:
        return QStringLiteral("ellipse");
    case ItemKind::Image:
        return QStringLiteral("image");
    }
    return QStringLiteral("?");
}

QChar alignmentCode(Qt::Alignment alignment) {
    // Right wins over centre, and whatever is neither, justified text included, gives L. Vertical
    // flags are not shown.
    if (alignment & Qt::AlignRight)
        return QLatin1Char('R');
    if (alignment & Qt::AlignHCenter)
        return QLatin1Char('C');
    return QLatin1Char('L');
}

QString fontText(const PageSet& pages, int index) {
    // An index outside the font list, such as the negative one of an item without a font, gives a
    // dash instead of an exception from at().
    if (index < 0 || size_t(index) >= pages.fonts().size())
        return QStringLiteral("-");
    const FontStyle& font = pages.fonts().at(size_t(index));
    QString style;
    if (font.bold)
        style += QLatin1Char('b');
    if (font.italic)
        style += QLatin1Char('i');
    if (font.underline)
        style += QLatin1Char('u');
    // Bold and italic at 9 points give family/9/bi; with no style the second slash goes too,
    // leaving family/9.
    return QStringLiteral("%1/%2%3%4")
        .arg(font.family, QString::number(font.pointSize), style.isEmpty() ? QString() : "/",
             style);
}

// A text on one line, quoted, its line breaks and quotes escaped.
QString quoted(QString text) {
    // Backslashes go first. Later, this step would double the ones the other replacements add, and
    // a line break would read like a typed backslash and n.
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    text.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    text.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString pen(const PageItem& item) {
    // Without a width the colour is left out, so a colour change on an undrawn outline does not
    // alter the dump.
    if (item.penWidth <= 0)
        return QStringLiteral("pen none");
    return QStringLiteral("pen %1 %2")
        .arg(QString::number(item.penWidth, 'f', 2), item.color.name());
}

QString itemLine(const PageSet& pages, const Page& page, const PageItem& item,
                 const QStringList& clockElements) {
    QString line = kindName(item.kind) + QLatin1Char(' ') + item.element + QLatin1Char(' ');
    if (item.kind == ItemKind::Line) {
        // A line runs from its box's top-left to its bottom-right corner.
        line += QStringLiteral("%1 %2 -> %3 %4 ")
                    .arg(mm(item.rect.left()), mm(item.rect.top()), mm(item.rect.right()),
                         mm(item.rect.bottom())) +
                pen(item);
        return line;
    }
    line += box(item.rect);
    switch (item.kind) {
    case ItemKind::Text: {
        // Just the text is replaced; box, alignment, font and colour are still dumped and
        // compared. The text is appended rather than passed to arg(), so a %1 printed on a page
        // stays as it is.
        const bool clock = clockElements.contains(item.element, Qt::CaseInsensitive);
        line += QStringLiteral(" %1 %2 %3 ")
                    .arg(alignmentCode(item.alignment))
                    .arg(fontText(pages, item.font), item.color.name()) +
                (clock ? QStringLiteral("<print time>") : quoted(pages.printedText(page, item)));
        break;
    }
    case ItemKind::Rectangle:
    case ItemKind::Ellipse:
        line += QStringLiteral(" fill %1 ")
                    .arg(item.fill ? item.fill->name() : QStringLiteral("none")) +
                pen(item);
        break;
    case ItemKind::Image:
        line += QStringLiteral(" %1x%2").arg(item.image.width()).arg(item.image.height());
        break;
    // Lines have returned above; the case keeps the switch complete over the item kinds.
    case ItemKind::Line:
        break;
    }
    return line;
}

} // namespace

QString dumpPages(const PageSet& pages, const QStringList& clockElements) {
    QString out;
    QTextStream stream(&out);
    stream << "pages " << pages.pageCount() << '\n';
    for (const Page& page : pages.pages()) {
        stream << "\npage " << page.number << ' ' << mm(page.size.width()) << " x "
               << mm(page.size.height()) << '\n';
        for (const PageItem& item : page.items)
            stream << itemLine(pages, page, item, clockElements) << '\n';
    }
    return out;
}

} // namespace report::test
