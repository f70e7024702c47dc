/*
 * Checks that Qt's own button texts follow the program's language. A QtTranslations object gets
 * its language from a linked dispatcher or by name, and the outcome is read back through the
 * application-wide translate call. What is installed there is shared by the whole process, so each
 * test keeps its translations in a local object.
 */
#include "l10n/QtTranslations.h"

#include "TempDir.h"
#include "l10n/LanguageDispatcher.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

QString qtText(const char* source) {
    return QCoreApplication::translate("QPlatformTheme", source);
}

TEST(QtTranslations, QtsOwnTextsFollowTheLanguageSwitch) {
    l10n::LanguageDispatcher dispatcher{
        {QStringLiteral("Portuguese"), QStringLiteral("Spanish"), QStringLiteral("English")}};
    l10n::QtTranslations translations;
    translations.setDispatcher(&dispatcher);
    struct Case {
        int language;
        const char* save;
        const char* close;
        const char* catalogue; // file installed, empty for none
    };
    // Portuguese comes first and last, so the way back from English, which installs no file, is
    // covered too.
    const Case cases[] = {
        {1, "Salvar", "Fechar", "qtbase_pt_BR.qm"},
        {2, "Guardar", "Cerrar", "qtbase_es.qm"},
        {3, "Save", "Close", ""},
        {1, "Salvar", "Fechar", "qtbase_pt_BR.qm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        ASSERT_TRUE(dispatcher.setActiveLanguage(c.language));
        EXPECT_EQ(qtText("Save"), QString::fromUtf8(c.save));
        EXPECT_EQ(qtText("Close"), QString::fromUtf8(c.close));
        EXPECT_EQ(QFileInfo(translations.installedFile()).fileName(),
                  QString::fromUtf8(c.catalogue));
    }
}

TEST(QtTranslations, ReleasedTranslationsLeaveQtsEnglish) {
    {
        l10n::QtTranslations translations;
        ASSERT_TRUE(translations.setLanguageName(QStringLiteral("spanish")));
        EXPECT_EQ(qtText("Save"), QStringLiteral("Guardar"));
    }
    // The object went out of scope above, so its catalogue must have left the application with it.
    EXPECT_EQ(qtText("Save"), QStringLiteral("Save"));
}

TEST(QtTranslations, AMissingCatalogueKeepsQtsEnglishAndSaysSo) {
    kavro::test::TempDir empty;
    // The variable belongs to the process, so it is unset before the checks and later tests don't
    // inherit the empty folder.
    qputenv("KAVRO_QT_TRANSLATIONS", empty.path().toUtf8());
    l10n::QtTranslations translations;
    const bool loaded = translations.setLanguageName(QStringLiteral("Portuguese"));
    qunsetenv("KAVRO_QT_TRANSLATIONS");

    EXPECT_FALSE(loaded);
    EXPECT_TRUE(translations.installedFile().isEmpty());
    EXPECT_EQ(qtText("Save"), QStringLiteral("Save"));
    EXPECT_TRUE(translations.setLanguageName(QStringLiteral("English"))) << "needs no catalogue";
}

} // namespace
