#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <vector>

namespace l10n {

// Texts of a long-lived window (one made before the module's language is chosen) that follow
// the installed translators: each property is set to QCoreApplication::translate(context,
// source) now and again whenever the window receives LanguageChange. Write the sources with
// QT_TRANSLATE_NOOP so that lupdate collects them.
class TranslatedTexts : public QObject {
    Q_OBJECT
public:
    // Watches `window` (a top-level widget receives LanguageChange when a translator comes or
    // goes).
    explicit TranslatedTexts(QObject* window);

    // `property` of `target` (text, toolTip, windowTitle, title, placeholderText ...).
    void add(QObject* target, const char* property, const char* context, const char* source);

    void retranslate() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        QPointer<QObject> target;
        QByteArray property;
        const char* context;
        const char* source;
    };
    std::vector<Entry> entries_;
};

} // namespace l10n
