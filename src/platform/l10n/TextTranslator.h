#pragma once

#include <QHash>
#include <QPair>
#include <QString>
#include <QTranslator>

namespace l10n {

// A translator filled at run time from (context, source text) pairs, as Qt's own widgets ask
// for them through QCoreApplication::translate().
class TextTranslator : public QTranslator {
    Q_OBJECT
public:
    explicit TextTranslator(QObject* parent = nullptr);

    void clear() { texts_.clear(); }
    void insert(const QString& context, const QString& source, const QString& translation);

    QString translate(const char* context, const char* sourceText,
                      const char* disambiguation = nullptr, int n = -1) const override;
    bool isEmpty() const override { return texts_.isEmpty(); }

private:
    QHash<QPair<QString, QString>, QString> texts_; // (context, source) -> translation
};

} // namespace l10n
