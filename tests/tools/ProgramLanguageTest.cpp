// Every program's help, usage errors and progress speak one language: the one --language names
// (where the program has it), else the environment's (LANGUAGE, LC_ALL, LC_MESSAGES, LANG, as
// gettext reads them), Portuguese by default; and none of them mixes in another language.
#include "cli/ProgramLanguage.h"

#include "KavroTestDatabase.h"
#include "TempDir.h"
#include "base/MessageLanguage.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <array>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

// --- Reading the language ----------------------------------------------------------------------

class EnvironmentGuard {
public:
    // Saves the four language variables and clears them, so that a case starts with none set,
    // whatever the machine has. They belong to the whole process, as does the message language
    // that the destructor resets, so tests using a guard must not run at the same time in one
    // process.
    EnvironmentGuard() {
        for (const char* name : kNames) {
            // A variable that is set but empty is saved too, so that it goes back as empty rather
            // than absent.
            if (qEnvironmentVariableIsSet(name))
                saved_[name] = qgetenv(name);
            qunsetenv(name);
        }
    }
    ~EnvironmentGuard() {
        for (const char* name : kNames) {
            const auto it = saved_.find(name);
            if (it != saved_.end())
                qputenv(name, it->second);
            else
                qunsetenv(name);
        }
        // Goes back to 1, the Portuguese default, and not to the language in use before the guard.
        base::setMessageLanguage(1);
    }

    // The first test pairs these names by index with the values of a case, so the order here must
    // match the one in its values array.
    static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

private:
    std::map<std::string, QByteArray> saved_;
};

TEST(ProgramLanguageTest, TheEnvironmentIsReadInGettextsOrder) {
    // A nullptr leaves the variable unset, while "" sets it to an empty value. The expected
    // language is 1 for Portuguese, 2 for Spanish and 3 for English.
    struct Case {
        const char* language;
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        int expected;
    };
    // LC_ALL counts before LC_MESSAGES and that before LANG, and an empty one is passed over: with
    // the first two empty, LANG=en_US.UTF-8 gives 3. LANGUAGE is a list tried from the left, so
    // "de:fr:en" passes two languages the programs lack and gives 3, while "fr" alone leaves the
    // choice to LANG=es_ES.UTF-8, which gives 2. With no locale set at all, LANGUAGE=en still
    // gives 1, just as under C.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, nullptr, 1},
        {nullptr, nullptr, nullptr, "C.UTF-8", 1},
        {nullptr, nullptr, nullptr, "es_AR.UTF-8", 2},
        {nullptr, nullptr, nullptr, "en_GB", 3},
        {nullptr, nullptr, nullptr, "de_DE.UTF-8", 1},
        {nullptr, nullptr, "en_US.UTF-8", "es_ES.UTF-8", 3},
        {nullptr, "es_MX.UTF-8", "en_US.UTF-8", "pt_BR.UTF-8", 2},
        {nullptr, "", "", "en_US.UTF-8", 3},
        {"es:en", nullptr, nullptr, "en_US.UTF-8", 2},
        {"de:fr:en", nullptr, nullptr, "pt_BR.UTF-8", 3},
        {"pt_BR:en", "es_ES.UTF-8", nullptr, nullptr, 1},
        {"fr", nullptr, nullptr, "es_ES.UTF-8", 2},
        // Under the C locale gettext translates nothing, whatever LANGUAGE lists.
        {"en", "C", nullptr, "es_ES.UTF-8", 1},
        {"es", nullptr, nullptr, "POSIX", 1},
        {"en", nullptr, nullptr, nullptr, 1},
    };
    for (const Case& c : cases) {
        // Made anew for each case, so that variables set by one row do not reach the next.
        EnvironmentGuard guard;
        const char* values[] = {c.language, c.lcAll, c.lcMessages, c.lang};
        // Lists the variables that were set, so that a failure shows which row it came from.
        std::string trace;
        for (size_t i = 0; i < std::size(values); ++i) {
            if (values[i]) {
                qputenv(EnvironmentGuard::kNames[i], values[i]);
                trace += std::string(EnvironmentGuard::kNames[i]) + "=" + values[i] + " ";
            }
        }
        EXPECT_EQ(cli::languageFromEnvironment(), c.expected) << trace;
    }
}

TEST(ProgramLanguageTest, TheLanguageOptionComesBeforeTheEnvironment) {
    EnvironmentGuard guard;
    // The environment asks for Spanish in every case, so an expected 2 means that the option was
    // not followed.
    qputenv("LANG", "es_ES.UTF-8");
    struct Case {
        QStringList arguments;
        bool hasOption;
        int expected;
    };
    // The language may be given as a number or a name, after a space or an equals sign, and with
    // one dash or two. What follows a bare "--" is no longer an option, so that row stays with 2.
    // The leading "p" stands in the program name's place.
    const Case cases[] = {
        {{"p", "--language", "3"}, true, 3},
        {{"p", "--language=1"}, true, 1},
        {{"p", "-language", "en"}, true, 3},
        {{"p", "--language", "pt_BR"}, true, 1},
        // A value that names no language leaves the environment's, to say what is wrong in it.
        {{"p", "--language", "7"}, true, 2},
        {{"p", "--language", "x"}, true, 2},
        {{"p", "--language"}, true, 2},
        {{"p", "--", "--language", "3"}, true, 2},
        // A program without the option reads only the environment.
        {{"p", "--language", "3"}, false, 2},
    };
    for (const Case& c : cases) {
        // Reset for each case, so that the check of messageLanguage() below cannot pass on what
        // the case before left.
        base::setMessageLanguage(1);
        EXPECT_EQ(cli::useProgramLanguage(c.arguments, c.hasOption), c.expected)
            << c.arguments.join(QLatin1Char(' ')).toStdString();
        // useProgramLanguage must put the language into effect as well as return it.
        EXPECT_EQ(base::messageLanguage(), c.expected);
    }
}

// --- The programs ------------------------------------------------------------------------------

// What only one language's texts hold: a text of one language must hold none of the others'.
struct LanguageMarks {
    // Doubles as the line that checkProgram expects in the help text of this language.
    const char* optionsHeading;
    std::vector<const char*> words;
};
// Indexed by language - 1. Words are searched as plain, case-sensitive parts of the text:
// "predeterminad" covers several endings, "give " with its space does not match "given", and
// "Password" does not match KAVRO_ROLE_PASSWORD, which texts of all three languages may hold. A
// new mark must not occur anywhere in the other languages' texts.
const LanguageMarks marks[] = {
    {"Opções:", {"Opções:", "Mostra esta ajuda", "padrão", "Saída:", "Senha"}},
    {"Opciones:",
     {"Opciones:", "Muestra esta ayuda", "predeterminad", "Salida:", "indique ", "Contraseña"}},
    {"Options:", {"Options:", "Shows this help", "default", "Exit:", "give ", "Password"}},
};

// One language asked for: by the environment, or by --language where the program has it.
struct Asked {
    // Used only in the trace of a failure.
    const char* label;
    int language;
    // Added after run() has removed the inherited language variables, so the program sees no
    // others of that kind.
    std::map<QString, QString> environment;
    QStringList options;
};
// Rows with two variables make them disagree, so that a wrong order would show: LC_ALL=es_ES.UTF-8
// beside LANG=en_US.UTF-8 must give 2.
const Asked asked[] = {
    {"nothing", 1, {}, {}},
    {"LC_ALL=es", 2, {{"LC_ALL", "es_ES.UTF-8"}, {"LANG", "en_US.UTF-8"}}, {}},
    {"LANG=en", 3, {{"LANG", "en_US.UTF-8"}}, {}},
    {"LANGUAGE=pt:en over LANG=en", 1, {{"LANGUAGE", "pt_BR:en"}, {"LANG", "en_US.UTF-8"}}, {}},
    {"LC_MESSAGES=es", 2, {{"LC_MESSAGES", "es_ES.UTF-8"}}, {}},
};
// In each row the environment asks for another language than the option, so a program that ignored
// the option would fail.
const Asked askedByOption[] = {
    {"--language 2 over LANG=en", 2, {{"LANG", "en_US.UTF-8"}}, {"--language", "2"}},
    {"--language 3 over LC_ALL=es", 3, {{"LC_ALL", "es_ES.UTF-8"}}, {"--language", "3"}},
    {"--language 1 over LANG=en", 1, {{"LANG", "en_US.UTF-8"}}, {"--language", "1"}},
};

using Texts = std::array<const char*, 3>; // Portuguese, Spanish, English

// A run of the program with its arguments; `%db` is the test database's folder, `%tmp` a fresh
// folder of the run's own.
struct Run {
    QStringList arguments;
    Texts expected; // a line the output holds, in each language
    // When false, KAVRO_ROLE_PASSWORD is absent from the run's environment, not empty.
    bool withRolePassword = false;
};

struct ProgramCase {
    // Must be the name the program prints in its help, since checkProgram looks for it right after
    // "Uso: " or "Usage: ".
    const char* name;
    const char* path;
    bool hasLanguageOption;
    // Must be refused with exit code 2 and a hint to use --help.
    Run usageError;
    // Only the text of this run is checked, so it may be one that fails after printing the
    // expected line.
    Run progress;
};

// A new program needs one run that is refused and one that prints a known line. The expected texts
// stand in the order Portuguese, Spanish, English, and none may hold a mark of another language,
// or a correct run would fail.
const ProgramCase programs[] = {
    {"kavro-fluxo-caixa",
     KAVRO_FLUXO_CAIXA_PROGRAM,
     false,
     {{"--from", "01/01/2026", "--to", "31/01/2026", "--output", "%tmp/r.pdf"},
      {"informe o banco com --database PASTA ou --pg CONNINFO (um dos dois)",
       "indique la base con --database CARPETA o --pg CONNINFO (uno de los dos)",
       "give the database with --database FOLDER or --pg CONNINFO (one of the two)"}},
     // Without the role's password the run says where it goes.
     {{"--database", "%db", "--from", "01/01/2026", "--to", "31/01/2026", "--output", "%tmp/r.pdf"},
      {"informe a senha do papel KAVRO_USER na variável de ambiente KAVRO_ROLE_PASSWORD",
       "indique la contraseña del rol KAVRO_USER en la variable de entorno KAVRO_ROLE_PASSWORD",
       "give the password of the role KAVRO_USER in the environment variable "
       "KAVRO_ROLE_PASSWORD"}}},
    {"kavro-db",
     KAVRO_DB_PROGRAM,
     false,
     {{},
      {"informe o comando: install, upgrade ou status",
       "indique el comando: install, upgrade o status",
       "give the command: install, upgrade or status"}},
     {{"status", "--database", "%db"},
      {"objetos Kavro: instalados", "objetos Kavro: instalados", "Kavro objects: installed"},
      true}},
    {"kavro-fluxo-resumo",
     KAVRO_FLUXO_RESUMO_PROGRAM,
     false,
     {{"--database", "%db"},
      {"escolha uma ação: --refresh-summary, --check-summary ou --rebuild-summary",
       "elija una acción: --refresh-summary, --check-summary o --rebuild-summary",
       "choose one action: --refresh-summary, --check-summary or --rebuild-summary"}},
     {{"--database", "%db", "--check-summary"},
      {"Resumo e saldos diários conferem com as movimentações.",
       "El resumen y los saldos diarios coinciden con los movimientos.",
       "The summary and the daily balances match the movements."},
      true}},
    {"kavro-demo-data",
     KAVRO_DEMO_DATA_PROGRAM,
     false,
     {{"--database", "%tmp/d", "--months", "0"},
      {"--months pede um número de 1 a 240", "--months requiere un número de 1 a 240",
       "--months needs a number from 1 to 240"}},
     {{"--database", "%tmp/d", "--movements", "20", "--months", "1", "--last-day", "2026-01-31"},
      {"Gerando 20 movimentos bancários (semente 1, até 2026-01-31)",
       "Generando 20 movimientos bancarios (semilla 1, hasta 2026-01-31)",
       "Generating 20 bank movements (seed 1, up to 2026-01-31)"},
      true}},
    {"kavro-demo-data-pg",
     KAVRO_DEMO_DATA_PG_PROGRAM,
     false,
     {{"--movements", "5"},
      {"informe o banco com --conninfo ou na variável KAVRO_PG_CONNINFO",
       "indique la base con --conninfo o en la variable KAVRO_PG_CONNINFO",
       "give the database with --conninfo or in the variable KAVRO_PG_CONNINFO"}},
     // Said before the connection, which then fails (there is no server there).
     {{"--conninfo", "host=%tmp/no-server dbname=none connect_timeout=2", "--movements", "20",
       "--last-day", "2026-01-31"},
      {"Gerando 20 movimentos bancários (semente 1, até 2026-01-31)",
       "Generando 20 movimientos bancarios (semilla 1, hasta 2026-01-31)",
       "Generating 20 bank movements (seed 1, up to 2026-01-31)"}}},
    {"kavro-demo-host",
     KAVRO_DEMO_HOST_PROGRAM,
     true,
     {{"--database", "%tmp/h", "--smoke", "--no-such-option"},
      {"opção desconhecida: --no-such-option", "opción desconocida: --no-such-option",
       "unknown option: --no-such-option"}},
     {{"--database", "%db", "--smoke"},
      {"módulo carregado, ligado, relatório aberto e módulo liberado",
       "módulo cargado, enlazado, informe abierto y módulo liberado",
       "module loaded, bound, report opened and module released"},
      true}},
};

struct Outcome {
    // Stays -1 when the program did not start or end in time, and is -2 after a crash.
    int exitCode = -1;
    QString text; // standard output and error together
};

class ProgramsTest : public ::testing::Test {
protected:
    // Both tests share this one database, so a run against %db must leave it fit for the runs that
    // follow.
    static void SetUpTestSuite() { database_ = new kavro::test::KavroTestDatabase(); }
    static void TearDownTestSuite() {
        delete database_;
        database_ = nullptr;
    }

    // Fills in the placeholders, builds an environment free of the caller's settings and runs the
    // program once. The arguments are taken by value, so the tables keep their placeholders for
    // the next run.
    Outcome run(const ProgramCase& program, const Asked& how, QStringList arguments,
                bool withRolePassword) {
        // Removed when run() returns, so files a program writes under %tmp are gone before the
        // caller sees the outcome.
        kavro::test::TempDir own;
        for (QString& argument : arguments) {
            argument.replace(QStringLiteral("%db"), database_->folder());
            argument.replace(QStringLiteral("%tmp"), own.path());
        }
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Removal comes before the case's own variables are added, or it would take those out as
        // well. With KAVRO_PG_CONNINFO left in, the usage error expected of kavro-demo-data-pg
        // would not arise.
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG", "KAVRO_PG_CONNINFO",
                                 "KAVRO_ROLE_PASSWORD"})
            environment.remove(QString::fromLatin1(name));
        for (const auto& [name, value] : how.environment)
            environment.insert(name, value);
        // No password file either: XDG_CONFIG_HOME is the run's own empty folder.
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), own.filePath(QStringLiteral("c")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), own.filePath(QStringLiteral("d")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Qt's own (English) warning about a missing runtime folder is not the program's text.
        const QString runtime = own.filePath(QStringLiteral("run"));
        QDir().mkpath(runtime);
        // Qt also warns about a runtime folder that others may enter, so the rights are cut down
        // to the owner's.
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        if (withRolePassword)
            environment.insert(QStringLiteral("KAVRO_ROLE_PASSWORD"), database_->rolePassword());
        QProcess process;
        process.setProcessEnvironment(environment);
        // One merged text lets the language check cover both streams. It also means that a warning
        // printed ahead of the help breaks the check of how the help starts.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QString::fromUtf8(program.path), how.options + arguments);
        Outcome outcome;
        if (!process.waitForFinished(240000)) {
            process.kill();
            // kill() does not wait, so this second wait lets the process end before its folder is
            // removed.
            process.waitForFinished();
            ADD_FAILURE() << program.name << " did not end";
            return outcome;
        }
        outcome.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
        outcome.text = QString::fromUtf8(process.readAll());
        return outcome;
    }

    // Holds `expected` of its language and nothing that belongs to another.
    static void expectOneLanguage(const QString& text, int language, const Texts& expected) {
        // Languages count from 1 and the arrays from 0, hence the - 1.
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected[size_t(language - 1)])))
            << "expected: " << expected[size_t(language - 1)] << "\n"
            << text.toStdString();
        for (int other = 1; other <= 3; ++other) {
            if (other == language)
                continue;
            const QString otherLine = QString::fromUtf8(expected[size_t(other - 1)]);
            // Two languages may share a line: kavro-db says "objetos Kavro: instalados" in both
            // Portuguese and Spanish, and without this condition its correct output would fail.
            if (otherLine != QString::fromUtf8(expected[size_t(language - 1)])) {
                EXPECT_FALSE(text.contains(otherLine)) << text.toStdString();
            }
            // Searches the whole text, so a single untranslated phrase is found even when the
            // expected line is right.
            for (const char* word : marks[other - 1].words) {
                EXPECT_FALSE(text.contains(QString::fromUtf8(word)))
                    << "a word of language " << other << ": " << word << "\n"
                    << text.toStdString();
            }
        }
    }

    // Runs the program three times under one language setting: for its help, a usage error and a
    // progress line. The checks do not end the test, so a failure in one run does not hide the
    // results of the others.
    void checkProgram(const ProgramCase& program, const Asked& how) {
        SCOPED_TRACE(std::string(program.name) + ", " + how.label);
        const Outcome help = run(program, how, {QStringLiteral("--help")}, false);
        EXPECT_EQ(help.exitCode, 0) << help.text.toStdString();
        const std::array<const char*, 3> usage{"Uso: ", "Uso: ", "Usage: "};
        EXPECT_TRUE(help.text.startsWith(QString::fromUtf8(usage[size_t(how.language - 1)]) +
                                         QString::fromUtf8(program.name)))
            << help.text.toStdString();
        expectOneLanguage(
            help.text, how.language,
            {marks[0].optionsHeading, marks[1].optionsHeading, marks[2].optionsHeading});

        const Outcome refused =
            run(program, how, program.usageError.arguments, program.usageError.withRolePassword);
        EXPECT_EQ(refused.exitCode, 2) << refused.text.toStdString();
        expectOneLanguage(refused.text, how.language, program.usageError.expected);
        // The hint must come in the same language as the error itself, so the same output is
        // checked a second time.
        expectOneLanguage(refused.text, how.language,
                          {"use --help para ver os parâmetros",
                           "use --help para ver los parámetros",
                           "use --help to see the parameters"});

        const Outcome progress =
            run(program, how, program.progress.arguments, program.progress.withRolePassword);
        // The exit code is left out on purpose: the line has to appear even when the run then
        // fails, as kavro-demo-data-pg does without a server.
        expectOneLanguage(progress.text, how.language, program.progress.expected);
    }

    // Valid only between SetUpTestSuite and TearDownTestSuite, and null outside them.
    static kavro::test::KavroTestDatabase* database_;
};

kavro::test::KavroTestDatabase* ProgramsTest::database_ = nullptr;

// Six programs, five settings and three runs each make 90 program starts, so a row added to either
// table lengthens the test noticeably.
TEST_F(ProgramsTest, HelpUsageErrorsAndProgressFollowTheEnvironment) {
    for (const ProgramCase& program : programs)
        for (const Asked& how : asked)
            checkProgram(program, how);
}

TEST_F(ProgramsTest, TheLanguageOptionComesBeforeTheEnvironment) {
    for (const ProgramCase& program : programs) {
        // The rows of askedByOption pass --language, so programs not marked as having it are left
        // out. With the present table that leaves kavro-demo-host.
        if (!program.hasLanguageOption)
            continue;
        for (const Asked& how : askedByOption)
            checkProgram(program, how);
    }
}

} // namespace
