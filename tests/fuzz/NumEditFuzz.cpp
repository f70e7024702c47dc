// The numeric edit's text handling: parsing any text, and typing any characters through its
// key filter, with any decimals and separator setting.

#include "FuzzInput.h"
#include "forms/NumEdit.h"

#include <QApplication>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

class TypingProbe : public TNumEdit {
public:
    using TNumEdit::KeyPress;

protected:
    void beep() override {}
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    static TypingProbe edit;
    const quint8 decimals = data[0] % 8;
    edit.setDecimals(decimals);
    edit.setShowSeparator(data[1] & 1);
    const QString text = fuzz::text(data + 2, size - 2);

    for (const QChar separator : {QLatin1Char(','), QLatin1Char('.')}) {
        const double parsed = TNumEdit::ValueFromText(text, separator);
        if (std::isnan(parsed))
            std::abort(); // "never fails": a number whatever the text
    }
    edit.setText(text);
    edit.value();
    edit.displayedText();

    edit.clear();
    for (QChar key : text) {
        edit.KeyPress(key);
        if (!key.isNull())
            edit.insert(QString(key));
    }
    const double typed = edit.value();
    edit.setValue(typed);
    edit.displayedText();
    return 0;
}
