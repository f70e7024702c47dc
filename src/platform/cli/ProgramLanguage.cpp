/*
 * Works out the language a program speaks and makes it the process's message language.
 * useProgramLanguage scans the raw arguments when the program has a language option, turns to the
 * environment when they yield nothing, and stores the result; Portuguese is the last resort.
 */
#include "ProgramLanguage.h"

#include "base/MessageLanguage.h"

#include <QtGlobal>

namespace cli {

std::optional<int> languageOfLocaleName(const QString& name) {
    // Cuts off territory, encoding and modifier, so "pt_BR.UTF-8" becomes "pt" and "es@euro"
    // becomes "es".
    const QString language = name.section(QLatin1Char('_'), 0, 0)
                                 .section(QLatin1Char('.'), 0, 0)
                                 .section(QLatin1Char('@'), 0, 0)
                                 .toLower();
    if (language == QLatin1String("pt"))
        return 1;
    if (language == QLatin1String("es"))
        return 2;
    if (language == QLatin1String("en"))
        return 3;
    return std::nullopt;
}

int languageFromEnvironment() {
    QString locale;
    // The first variable that is not empty decides, even if its language is not supported:
    // LC_ALL=fr_FR hides LANG=es_ES and, without LANGUAGE, the result is 1.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = qEnvironmentVariable(variable);
        if (!locale.isEmpty())
            break;
    }
    // As gettext: the C locale means untranslated messages, whatever LANGUAGE lists.
    const bool cLocale = locale.isEmpty() || locale == QLatin1String("C") ||
                         locale == QLatin1String("POSIX") || locale.startsWith(QLatin1String("C."));
    if (!cLocale) {
        for (const QString& entry :
             qEnvironmentVariable("LANGUAGE").split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
            // Unsupported entries are passed over, so "fr:es" gives 2.
            if (const std::optional<int> language = languageOfLocaleName(entry))
                return *language;
        }
    }
    return languageOfLocaleName(locale).value_or(1);
}

std::optional<int> languageOfOptionValue(const QString& text) {
    bool isNumber = false;
    const int number = text.trimmed().toInt(&isNumber);
    // A number is settled here: "2" gives Spanish, and "7" gives nothing.
    if (isNumber)
        return number >= 1 && number <= 3 ? std::optional<int>(number) : std::nullopt;
    return languageOfLocaleName(text.trimmed());
}

int useProgramLanguage(const QStringList& arguments, bool hasLanguageOption) {
    std::optional<int> chosen;
    if (hasLanguageOption) {
        // Read before the command line is parsed, so that its usage errors speak the language
        // it asks for. A bad value is reported by the program's own check.
        for (qsizetype i = 1; i < arguments.size(); ++i) {
            const QString& argument = arguments.at(i);
            if (argument == QLatin1String("--"))
                break;
            // The last occurrence counts, even when its value is bad: "--language 2 --language=xx"
            // clears the 2 and leaves the choice to the environment.
            for (const QString& name :
                 {QStringLiteral("--language"), QStringLiteral("-language")}) {
                if (argument == name && i + 1 < arguments.size())
                    chosen = languageOfOptionValue(arguments.at(i + 1));
                else if (argument.startsWith(name + QLatin1Char('=')))
                    chosen = languageOfOptionValue(argument.mid(name.size() + 1));
            }
        }
    }
    const int language = chosen.value_or(languageFromEnvironment());
    base::setMessageLanguage(language);
    return language;
}

} // namespace cli
