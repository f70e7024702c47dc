#pragma once

#include <QStringList>
#include <optional>

// The language a program's help, usage errors and progress are in: the program's own
// --language when it has one, else the environment, as gettext reads it. Portuguese unless
// something asks for Spanish or English. Numbered as the module numbers its languages.
namespace cli {

// 1 for a name in Portuguese ("pt", "pt_BR.UTF-8"), 2 Spanish ("es..."), 3 English ("en...");
// nothing for another language or none.
std::optional<int> languageOfLocaleName(const QString& name);

// LANGUAGE (a colon-separated list, ignored under the C locale), then the first of LC_ALL,
// LC_MESSAGES and LANG that is set; Portuguese when none of them names Spanish or English.
int languageFromEnvironment();

// "1", "2", "3" or a locale name; nothing when `text` names none of the module's languages.
std::optional<int> languageOfOptionValue(const QString& text);

// Sets the process's message language for a program and returns it: the value of
// --language in `arguments` (program name first) when `hasLanguageOption` and it names one of the
// module's languages, else the environment's. Call before the help is built.
int useProgramLanguage(const QStringList& arguments, bool hasLanguageOption = false);

} // namespace cli
