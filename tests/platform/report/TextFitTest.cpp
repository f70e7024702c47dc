/*
 * Checks what layout does with a text wider than its box: cut it at the end or the start, or
 * shrink its font to no less than half and cut only what is still too wide. The first test
 * generates a page of labels, one per case, and compares the resulting page items with the
 * measurer's widths and with the notes captured from the layout log. The second renders a page to
 * an image and looks for ink outside the box.
 */
#include "LayoutFixture.h"
#include "report/PageRenderer.h"
#include "report/TextMeasurer.h"

#include <QImage>
#include <QLoggingCategory>
#include <algorithm>
#include <mutex>
#include <optional>

namespace report::test {
namespace {

// Collects what the layout log says while it lives, with the layout's notes switched on.
class LayoutLogCapture {
public:
    // The previous handler is kept so that the destructor can put it back. The current instance is
    // set before the handler is installed, so that a message arriving at once finds its collector.
    LayoutLogCapture() {
        QLoggingCategory::setFilterRules(QStringLiteral("kavro.report.layout.debug=true"));
        instance() = this;
        previous_ = qInstallMessageHandler(&LayoutLogCapture::handle);
    }
    // The handler is restored before the instance pointer is cleared, so later messages go where
    // they went before the capture.
    ~LayoutLogCapture() {
        qInstallMessageHandler(previous_);
        instance() = nullptr;
        QLoggingCategory::setFilterRules(QString());
    }
    // The static pointer holds this object's address, so a copy would not receive messages and its
    // destructor would end the capture early.
    LayoutLogCapture(const LayoutLogCapture&) = delete;
    LayoutLogCapture& operator=(const LayoutLogCapture&) = delete;

    const QStringList& messages() const { return messages_; }

private:
    // Qt's message handler is a plain function with no user data, so the object it writes to is
    // reached through this static pointer. Only one capture can be active at a time.
    static LayoutLogCapture*& instance() {
        static LayoutLogCapture* current = nullptr;
        return current;
    }
    static void handle(QtMsgType, const QMessageLogContext& context, const QString& message) {
        // Messages of other categories are dropped while the capture lives. Wrapping the category
        // in a QByteArray compares its text rather than its address, and a null category compares
        // as empty.
        if (instance() && QByteArray(context.category) == "kavro.report.layout")
            instance()->messages_ << message;
    }

    QtMessageHandler previous_ = nullptr;
    QStringList messages_;
};

const QString kLongName = QStringLiteral("BANCO DO BRASIL - CONTA EM DÓLAR");

// The name does three jobs: it names the label, labels the failure trace and is the prefix looked
// for in the log. It must therefore be unique among the cases.
struct FitCase {
    const char* name;
    QString text;
    double width;
    Qt::Alignment alignment;
    std::optional<TextFit> fit; // none: the element's default
    enum Outcome { Whole, Prefix, Suffix, Smaller, SmallestAndCut } outcome;
};

TEST_F(LayoutFixture, TextWiderThanItsBoxIsCutOrShrunkToTheBox) {
    const TextMeasurer measurer;
    const FontStyle font = FontStyle::arial(8);
    const FitCase cases[] = {
        {"fits", QStringLiteral("CAIXA"), 40, Qt::AlignLeft, TextFit::Clip, FitCase::Whole},
        {"name cut at its end", kLongName, 32.191, Qt::AlignLeft, TextFit::Clip, FitCase::Prefix},
        {"centred cut at its end", kLongName, 20, Qt::AlignHCenter, TextFit::Clip, FitCase::Prefix},
        {"right-aligned figure cut at its start", QStringLiteral("(12.345.678,90)"), 12,
         Qt::AlignRight, TextFit::Clip, FitCase::Suffix},
        {"figure shrunk", QStringLiteral("(12.345.678,90)"), 19, Qt::AlignRight, TextFit::Shrink,
         FitCase::Smaller},
        {"shrinking no further than half", kLongName, 8, Qt::AlignLeft, TextFit::Shrink,
         FitCase::SmallestAndCut},
        // A text shrinks before it is cut unless its element says otherwise.
        {"name shrunk by default", kLongName, 32.191, Qt::AlignLeft, std::nullopt,
         FitCase::Smaller},
    };
    std::vector<Label*> labels;
    double top = 0;
    // Seven boxes at 6 mm steps take 42 mm, so they fit in this band without touching. The title
    // band prints once, which gives one page item for each case.
    report.title().setHeight(100);
    for (const FitCase& c : cases) {
        auto& label =
            addElement<Label>(report.title(), QString::fromUtf8(c.name), 10, top, c.width, 5);
        label.setText(c.text);
        label.setFont(font);
        label.setAlignment(c.alignment);
        if (c.fit)
            label.setTextFit(*c.fit);
        top += 6;
    }

    // The capture must exist before the pages are generated, because the notes are written during
    // layout.
    LayoutLogCapture log;
    const auto pages = generate();

    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto items = pages->findItems(QString::fromUtf8(c.name));
        ASSERT_EQ(items.size(), 1u);
        const PageItem& item = *items.front().second;
        const FontStyle& used = pages->fonts().at(size_t(item.font));
        EXPECT_LE(measurer.textWidth(used, item.text), c.width + 0.001);
        EXPECT_DOUBLE_EQ(item.rect.width(), c.width) << "the box stays the element's";
        const bool logged =
            std::any_of(log.messages().begin(), log.messages().end(), [&](const QString& m) {
                // The colon ends the name, so a case whose name begins with another case's name is
                // not mistaken for it.
                return m.startsWith(QString::fromUtf8(c.name) + u':');
            });
        // Layout must report every text it cut or shrank and stay silent about one that fitted.
        EXPECT_EQ(logged, c.outcome != FitCase::Whole);
        switch (c.outcome) {
        case FitCase::Whole:
            EXPECT_EQ(item.text, c.text);
            EXPECT_EQ(used, font);
            break;
        case FitCase::Prefix:
        case FitCase::Suffix: {
            EXPECT_EQ(used, font);
            ASSERT_LT(item.text.size(), c.text.size());
            ASSERT_FALSE(item.text.isEmpty());
            const bool prefix = c.outcome == FitCase::Prefix;
            EXPECT_TRUE(prefix ? c.text.startsWith(item.text) : c.text.endsWith(item.text));
            // As much as fits: one more character would not.
            const QString longer =
                prefix ? c.text.left(item.text.size() + 1) : c.text.right(item.text.size() + 1);
            // Guards against cutting too much: the kept text fits, and the same text with its next
            // character from the original does not.
            EXPECT_GT(measurer.textWidth(font, longer), c.width);
            break;
        }
        case FitCase::Smaller:
            EXPECT_EQ(item.text, c.text);
            EXPECT_LT(used.pointSize, font.pointSize);
            EXPECT_GE(used.pointSize, font.pointSize / 2);
            EXPECT_EQ(used.bold, font.bold);
            break;
        case FitCase::SmallestAndCut:
            // At the lower limit 8 points become 4, and what still does not fit in 8 mm is cut at
            // its end.
            EXPECT_DOUBLE_EQ(used.pointSize, font.pointSize / 2);
            EXPECT_TRUE(c.text.startsWith(item.text));
            EXPECT_LT(item.text.size(), c.text.size());
            break;
        }
    }
}

TEST_F(LayoutFixture, ACutNameLeavesItsNeighbourUntouchedOnThePage) {
    // A name box of 30 mm at 10 mm, and 2 mm further right a neighbour's column left blank.
    report.title().setHeight(10);
    auto& name = addElement<Label>(report.title(), "lblName", 0, 0, 30, 5);
    // Long enough to be cut even after shrinking: the single name exceeds 32 mm at 8 points, so
    // two need more than about 40 mm at 5 points, half of this label's size, against a box of 30
    // mm.
    name.setText(kLongName + kLongName);
    name.setFont(FontStyle::arial(10));

    const auto pages = generate();

    constexpr double dotsPerMm = 10;
    const QImage image = renderPageImage(*pages, 0, dotsPerMm);
    const auto items = pages->findItems("lblName");
    ASSERT_EQ(items.size(), 1u);
    const QRectF box = items.front().second->rect;
    int inked = 0;
    int beyond = 0;
    for (int y = int(box.top() * dotsPerMm); y < int(box.bottom() * dotsPerMm); ++y) {
        for (int x = int(box.left() * dotsPerMm); x < int((box.right() + 20) * dotsPerMm); ++x) {
            // Only pixels darker than mid-grey count as ink, which leaves out the faint edges of
            // smoothed characters.
            if (qGray(image.pixel(x, y)) > 128)
                continue;
            // One pixel past the edge still counts as inside, to allow for rounding from
            // millimetres to pixels.
            if (x < box.right() * dotsPerMm + 1)
                ++inked;
            else
                ++beyond;
        }
    }
    // Without this an empty page would pass the check for ink beyond the box.
    EXPECT_GT(inked, 0) << "the name prints";
    EXPECT_EQ(beyond, 0) << "nothing past the name's box";
}

} // namespace
} // namespace report::test
