/*
 * Checks that translations read from an INI-like file reach the texts of Qt's own widgets, and
 * that they disappear again when switched off. A test loads a file into a Localizer, chooses a
 * language by index, activates it, and then creates fresh widgets to read their texts. A missing
 * file is an ordinary result, while a malformed or unreadable one raises TranslationFileError and
 * leaves nothing loaded. The parser is also tested by itself on quoting and line endings, and the
 * shipped file on its language order. The widgets need a running QApplication.
 */
#include "l10n/Localizer.h"

#include "TempDir.h"
#include "l10n/TranslationFile.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

using l10n::Localizer;
using l10n::TranslationFile;
using l10n::TranslationFileError;

// A new button box is built on each call, so the text reflects the translation in force at that
// moment and not one stored in an older widget.
QString cancelButtonText() {
    QDialogButtonBox box(QDialogButtonBox::Cancel);
    return box.button(QDialogButtonBox::Cancel)->text();
}

QStringList lineEditMenuTexts() {
    QLineEdit edit(QStringLiteral("1234"));
    // The caller owns the returned menu. It is declared after the line edit and so destroyed
    // before it.
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList texts;
    for (const QAction* action : menu->actions()) {
        // Qt may append the shortcut after a tab, as in "&Copy\tCtrl+C". Only the part before the
        // tab is kept, so the comparison does not depend on the platform's shortcuts.
        if (!action->isSeparator())
            texts.append(action->text().section(QLatin1Char('\t'), 0, 0));
    }
    return texts;
}

// The order of the sections sets the language indexes: English is 0 and Portuguese is 1. "&Paste"
// is left out so that a test can see an untranslated text fall back to the built-in one.
const char kTwoLanguages[] = "; Qt's own texts\n"
                             "[English]\n"
                             "QPlatformTheme::Cancel = Cancel\n"
                             "\n"
                             "[Portuguese]\n"
                             "QPlatformTheme::Cancel = Cancelar\n"
                             "QPlatformTheme::&Yes = &Sim\n"
                             "QPlatformTheme::&No = &Não\n"
                             "QLineEdit::&Copy = &Copiar\n"
                             "QLineEdit::Select All = Selecionar tudo\n"
                             "\"QMessageBox::Show Details...\" = \"Mostrar detalhes...\"\n";

class LocalizerTest : public ::testing::Test {
protected:
    QString write(const QString& name, const QByteArray& content) {
        const QString path = dir.filePath(name);
        QFile file(path);
        // ADD_FAILURE is used because the ASSERT macros return without a value, which a method
        // returning QString does not allow.
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            ADD_FAILURE() << "cannot write " << path.toStdString();
        return path;
    }

    kavro::test::TempDir dir;
    Localizer localizer;
};

// With no file loaded, choosing a language and activating have no effect: the index stays at -1
// and the localizer stays inactive, without an exception.
TEST_F(LocalizerTest, MissingFileLeavesTheBuiltInTexts) {
    EXPECT_FALSE(localizer.loadFromFile(dir.filePath(QStringLiteral("traducaodevexpress.ini"))));
    EXPECT_FALSE(localizer.isLoaded());
    localizer.setLanguageIndex(1);
    localizer.setActive(true);
    EXPECT_FALSE(localizer.isActive());
    EXPECT_EQ(localizer.languageIndex(), -1);
    EXPECT_EQ(cancelButtonText(), QStringLiteral("Cancel"));
}

TEST_F(LocalizerTest, FileWithOneLanguageUsesThatLanguage) {
    const QString path =
        write(QStringLiteral("one.ini"), "[Portuguese]\nQPlatformTheme::Cancel = Cancelar\n");
    ASSERT_TRUE(localizer.loadFromFile(path));
    localizer.setLanguageIndex(1);
    localizer.setActive(true);
    EXPECT_TRUE(localizer.isActive());
    EXPECT_EQ(localizer.fileName(), path);
    // Index 1 was asked for, but the file has a single language, so the localizer settles on index
    // 0.
    EXPECT_EQ(localizer.languageIndex(), 0);
    EXPECT_EQ(localizer.languageName(), QStringLiteral("Portuguese"));
    EXPECT_EQ(cancelButtonText(), QStringLiteral("Cancelar"));
}

TEST_F(LocalizerTest, IndexOneSelectsTheSecondLanguageForQtsOwnTexts) {
    ASSERT_TRUE(localizer.loadFromFile(write(QStringLiteral("two.ini"), kTwoLanguages)));
    EXPECT_EQ(localizer.languages(),
              QStringList({QStringLiteral("English"), QStringLiteral("Portuguese")}));
    localizer.setLanguageIndex(1);
    localizer.setActive(true);
    EXPECT_EQ(localizer.languageName(), QStringLiteral("Portuguese"));

    EXPECT_EQ(cancelButtonText(), QStringLiteral("Cancelar"));
    QMessageBox box(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("?"),
                    QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Sim"));
    EXPECT_EQ(box.button(QMessageBox::No)->text(), QStringLiteral("&Não"));
    const QStringList menu = lineEditMenuTexts();
    EXPECT_TRUE(menu.contains(QStringLiteral("&Copiar")))
        << menu.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(menu.contains(QStringLiteral("Selecionar tudo")));
    EXPECT_TRUE(menu.contains(QStringLiteral("&Paste"))); // not in the file: built-in

    // Changing the index while active takes effect at once, with no new call to setActive().
    localizer.setLanguageIndex(0);
    EXPECT_EQ(cancelButtonText(), QStringLiteral("Cancel"));
    EXPECT_TRUE(lineEditMenuTexts().contains(QStringLiteral("&Copy")));

    // Portuguese is chosen again before switching off, so the English text that follows must come
    // from the deactivation and not from the language.
    localizer.setLanguageIndex(1);
    localizer.setActive(false);
    EXPECT_EQ(cancelButtonText(), QStringLiteral("Cancel"));
}

TEST_F(LocalizerTest, DestroyedLocalizerLeavesTheBuiltInTexts) {
    {
        // Being destroyed while active must withdraw the translation from the application, or
        // widgets created later would still show it.
        Localizer shortLived;
        ASSERT_TRUE(shortLived.loadFromFile(write(QStringLiteral("two.ini"), kTwoLanguages)));
        shortLived.setLanguageIndex(1);
        shortLived.setActive(true);
        ASSERT_EQ(cancelButtonText(), QStringLiteral("Cancelar"));
    }
    EXPECT_EQ(cancelButtonText(), QStringLiteral("Cancel"));
}

// The content is kept as bytes because one case is deliberately invalid UTF-8 and would not
// survive conversion to a string.
struct MalformedCase {
    const char* name;
    QByteArray content;
    const char* expected; // part of the message
};

TEST_F(LocalizerTest, MalformedFileRaisesAClearErrorAndLeavesTheBuiltInTexts) {
    const MalformedCase cases[] = {
        {"TextBeforeSection", "QPlatformTheme::OK = Certo\n", "line 1: a translation before"},
        {"NoEqualsSign", "[Portuguese]\nthis line says nothing\n", "line 2: expected"},
        {"UnclosedSection", "[Portuguese\n", "line 1: a section name must end with ']'"},
        {"EmptySection", "[ ]\n", "line 1: empty language name"},
        {"KeyWithoutContext", "[Portuguese]\nCancel = Cancelar\n", "line 2: the key \"Cancel\""},
        {"LanguageTwice", "[Portuguese]\n\n[portuguese]\n", "line 3: language \"portuguese\""},
        {"KeyTwice", "[Portuguese]\nQPlatformTheme::OK = A\nQPlatformTheme::OK = B\n",
         "line 3: \"QPlatformTheme::OK\" is translated twice"},
        {"UnclosedQuote", "[Portuguese]\nQPlatformTheme::OK = \"Certo\n", "line 2: a quoted"},
        {"UnknownEscape", "[Portuguese]\nQPlatformTheme::OK = \"a\\qb\"\n", "unknown escape \\q"},
        {"NoLanguage", "; nothing but a comment\n", "defines no language"},
        {"NotUtf8", "[Portuguese]\nQPlatformTheme::OK = \xff\xfe\n", "not valid UTF-8"},
    };
    const QString good = write(QStringLiteral("good.ini"), kTwoLanguages);
    for (const MalformedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round starts from a working, active translation. A failed load must therefore drop
        // the earlier one as well, not merely decline the new file.
        ASSERT_TRUE(localizer.loadFromFile(good));
        localizer.setLanguageIndex(1);
        localizer.setActive(true);
        ASSERT_EQ(cancelButtonText(), QStringLiteral("Cancelar"));

        const QString path = write(QString::fromUtf8(c.name) + QStringLiteral(".ini"), c.content);
        try {
            localizer.loadFromFile(path);
            ADD_FAILURE() << "no error raised";
        } catch (const TranslationFileError& e) {
            EXPECT_TRUE(e.message().contains(path)) << e.what();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.expected))) << e.what();
        }
        EXPECT_FALSE(localizer.isActive());
        EXPECT_FALSE(localizer.isLoaded());
        EXPECT_EQ(cancelButtonText(), QStringLiteral("Cancel"));
    }
}

TEST_F(LocalizerTest, UnreadableFileRaisesAClearError) {
    try {
        // A folder exists but cannot be read as a file, so this raises an error where a missing
        // path just returns false.
        localizer.loadFromFile(dir.path());
        ADD_FAILURE() << "no error raised";
    } catch (const TranslationFileError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("cannot be read"))) << e.what();
    }
    EXPECT_FALSE(localizer.isLoaded());
}

TEST(TranslationFileTest, QuotesEscapesBomAndLineEndings) {
    // A byte order mark, CRLF endings and an indented comment must leave no trace in the results.
    // After C++ escaping, the quoted value contains \" around detalhes, and the unquoted one is x,
    // a backslash, then ty.
    const QByteArray content =
        "\xef\xbb\xbf[Portuguese]\r\n"
        "  # indented comment\r\n"
        "\"QMessageBox::Show Details...\" = \"  Mostrar \\\"detalhes\\\" \"\r\n"
        "QLineEdit :: Select All =  Selecionar tudo  \r\n"
        "\"Ctx::a = b\" = x\\ty\r\n"
        "QPlatformTheme::Help =\r\n";
    const TranslationFile file = TranslationFile::parse(content, QStringLiteral("memory"));
    // ASSERT rather than EXPECT, because front() on an empty container is undefined. The count of
    // texts below guards the indexing in the same way.
    ASSERT_EQ(file.languages().size(), 1u);
    const auto& texts = file.languages().front().texts;
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(file.languageNames(), QStringList{QStringLiteral("Portuguese")});
    EXPECT_EQ(texts[0].context, QStringLiteral("QMessageBox"));
    EXPECT_EQ(texts[0].source, QStringLiteral("Show Details..."));
    EXPECT_EQ(texts[0].translation, QStringLiteral("  Mostrar \"detalhes\" "));
    EXPECT_EQ(texts[1].context, QStringLiteral("QLineEdit"));
    EXPECT_EQ(texts[1].source, QStringLiteral("Select All"));
    EXPECT_EQ(texts[1].translation, QStringLiteral("Selecionar tudo"));
    // The quotes around the key protect its inner equals sign; the separator is the one after the
    // closing quote.
    EXPECT_EQ(texts[2].source, QStringLiteral("a = b"));
    EXPECT_EQ(texts[2].translation, QStringLiteral("x\\ty")); // unquoted: taken as written
    // An entry with nothing after the equals sign is kept with an empty translation, which makes
    // it the fourth text.
    EXPECT_TRUE(texts[3].translation.isEmpty());
}

TEST(ShippedTranslationFileTest, SecondLanguageIsPortuguese) {
    Localizer localizer;
    // The path is a string literal supplied by the build. Reordering the languages in that file
    // would make index 1 select something other than Portuguese, and this test would fail.
    ASSERT_TRUE(localizer.loadFromFile(QStringLiteral(KAVRO_QT_TRANSLATION_FILE)));
    localizer.setLanguageIndex(1);
    localizer.setActive(true);
    EXPECT_EQ(localizer.languages(),
              QStringList({QStringLiteral("English"), QStringLiteral("Portuguese"),
                           QStringLiteral("Spanish")}));
    EXPECT_EQ(cancelButtonText(), QStringLiteral("Cancelar"));
    EXPECT_TRUE(lineEditMenuTexts().contains(QStringLiteral("&Copiar")));
}

} // namespace
