#include "report/TextMeasurer.h"

#include "LayoutFixture.h"
#include "report/PageSetup.h"

#include <QFontMetricsF>
#include <QImage>

namespace report::test {
namespace {

// The width of a text shaped afresh at the measurer's resolution, in mm: what the measurer
// must give whatever it remembers or adds up.
double shapedWidth(const FontStyle& fontStyle, const QString& text) {
    QImage reference(1, 1, QImage::Format_ARGB32_Premultiplied);
    const int dotsPerMeter = qRound(TextMeasurer::kReferenceDpi / 0.0254);
    reference.setDotsPerMeterX(dotsPerMeter);
    reference.setDotsPerMeterY(dotsPerMeter);
    const QFont font(fontStyle.toQFont(), &reference);
    return QFontMetricsF(font, &reference).horizontalAdvance(text) /
           (TextMeasurer::kReferenceDpi / kMmPerInch);
}

TEST(TextMeasurerTest, WidthsAreThoseOfTheShapedTextWhateverTheTextIsMadeOf) {
    const FontStyle fonts[] = {FontStyle::arial(8), FontStyle::arial(7, true),
                               FontStyle::arial(10, false, true), FontStyle::arial(13.5, true)};
    const QString texts[] = {
        QStringLiteral("1.234.567,89"), QStringLiteral("(0,50)"), QStringLiteral("-1.111,11"),
        QStringLiteral("14/12/2026 09:05:00"), QStringLiteral("0"), QString(),
        // Letters kern ("AV", "To") and take the shaping path.
        QStringLiteral("AVATAR To"), QStringLiteral("R$ 10,00"), QStringLiteral("Página 1 de 2")};
    const TextMeasurer measurer;
    for (const FontStyle& font : fonts) {
        for (const QString& text : texts) {
            SCOPED_TRACE(text.toStdString() + " at " + std::to_string(font.pointSize));
            const double expected = shapedWidth(font, text);
            EXPECT_EQ(measurer.textWidth(font, text), expected);
            // A second time, from what the measurer remembers.
            EXPECT_EQ(measurer.textWidth(font, text), expected);
        }
    }
    // Remembered widths are per font: the same text is wider in a larger size.
    EXPECT_LT(measurer.textWidth(FontStyle::arial(8), QStringLiteral("CAIXA")),
              measurer.textWidth(FontStyle::arial(9), QStringLiteral("CAIXA")));
}

TEST_F(LayoutFixture, TextItemsCarryTheWidthLayoutMeasuredExceptPageNumbers) {
    makeData({"valor"}, {{1234.5}, {-0.5}, {QVariant()}});
    auto& value = addField(report.detail(), "dtValor", "valor", 10, 0, 30, 4);
    value.setDisplayFormat(QStringLiteral("#,0.00;(#,0.00)"));
    value.setAlignment(Qt::AlignRight);
    auto& tooLong = addElement<Label>(report.detail(), "lblLong", 50, 0, 12, 4);
    tooLong.setText(QStringLiteral("UM NOME LONGO DEMAIS"));
    tooLong.setFont(FontStyle::arial(8));
    report.detail().setHeight(5);

    const auto pages = generate();
    const TextMeasurer measurer;
    int measured = 0;
    for (const Page& page : pages->pages()) {
        for (const PageItem& item : page.items) {
            if (item.kind != ItemKind::Text)
                continue;
            SCOPED_TRACE(item.element.toStdString() + ": " + item.text.toStdString());
            if (item.element == QLatin1String("svPage")) {
                EXPECT_LT(item.textWidth, 0.0); // written in after layout
                continue;
            }
            const FontStyle& font = pages->fonts().at(size_t(item.font));
            EXPECT_EQ(item.textWidth, measurer.textWidth(font, item.text));
            // What layout fitted, cut or not, stays within its box.
            EXPECT_LE(item.textWidth, item.rect.width() + 0.001);
            ++measured;
        }
    }
    EXPECT_EQ(measured, 1 + 5); // the header label, two values and three cut names
}

} // namespace
} // namespace report::test
