/*
 * Makes up the financial data of several companies and hands it row by row to a RowSink. A run
 * first writes the reference tables from the catalog, keeping the lists of accounts, items and
 * species that later draws pick from. It then walks the calendar day by day, and events write
 * titles, cheques, transfers and statement entries along with their bank movements. Bank movements
 * all pass through writeMovement, whose count decides when a day and the whole run are full. The
 * draws share one seeded DemoRandom, so adding or moving a draw changes the data that follows.
 */
#include "DemoGenerator.h"

#include "DemoCatalog.h"
#include "DemoLogo.h"
#include "DemoRandom.h"
#include "DemoTables.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace kavro::demo {
namespace {

using namespace catalog;

constexpr int futureDays = 10; // scheduled movements after the last realized day
constexpr qint64 progressStep = 10000;

// An absent value becomes an invalid QVariant, which stands for NULL in the row.
QVariant nullable(const std::optional<qint64>& v) {
    return v ? QVariant(*v) : QVariant();
}

QVariant nullableText(const QString& text) {
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// Amounts are doubles, so each computed part is rounded to two decimals before it is stored or
// subtracted from another.
double cents(double v) {
    return std::round(v * 100.0) / 100.0;
}

// Brazilian modulo-11 check digit (weights 2 to 9 from the right).
QString mod11Digit(const QString& digits, bool tenIsX) {
    // For "1234" the sum is 4*2 + 3*3 + 2*4 + 1*5 = 30; 30 % 11 is 8, so the digit is 11 - 8 = 3.
    int sum = 0;
    int weight = 2;
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        sum += digits[i].digitValue() * weight;
        weight = weight == 9 ? 2 : weight + 1;
    }
    // Runs from 1 to 11. Both ends need care: 11 (remainder 0) becomes 0, and 10 (remainder 1) has
    // no single digit, so it becomes X or 0 as the caller asks.
    const int dv = 11 - sum % 11;
    if (dv == 10)
        return tenIsX ? QStringLiteral("X") : QStringLiteral("0");
    return QString::number(dv == 11 ? 0 : dv);
}

// A valid CNPJ (both check digits) for a root and branch number.
QString cnpj(int root, int branch) {
    QString digits = QStringLiteral("%1%2")
                         .arg(root, 8, 10, QLatin1Char('0'))
                         .arg(branch, 4, 10, QLatin1Char('0'));
    // The second round also weighs the digit added by the first, hence thirteen weights after
    // twelve. Root 10007919 with branch 1 sums to 203, remainder 5, digit 6; then to 187,
    // remainder 0, digit 0. The result is 10.007.919/0001-60.
    for (int round = 0; round < 2; ++round) {
        static const int w1[] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
        static const int w2[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
        int sum = 0;
        for (qsizetype i = 0; i < digits.size(); ++i)
            sum += digits[i].digitValue() * (round == 0 ? w1[i] : w2[i]);
        const int r = sum % 11;
        digits += QString::number(r < 2 ? 0 : 11 - r);
    }
    return QStringLiteral("%1.%2.%3/%4-%5")
        .arg(digits.mid(0, 2), digits.mid(2, 3), digits.mid(5, 3), digits.mid(8, 4),
             digits.mid(12, 2));
}

// What later draws need to know of an account already written; seq is its key in the account
// table.
struct AccountRow {
    qint64 seq;
    int company;
    AccountKind kind;
};

// One bank movement before it gets its number. An absent time makes the row carry a plain date,
// and empty texts and optionals are stored as NULL.
struct Movement {
    int company = 0;
    qint64 account = 0;
    QDate day;
    std::optional<QTime> time;
    int history = 0;
    int species = 0;
    std::optional<qint64> item;
    double value = 0;
    QString document;
    QString note;
    std::optional<qint64> counterpart;
};

// An amount to be paid on a payable title. It serves both for payments made at once and for second
// installments waiting in installments_ for their day.
struct PendingInstallment {
    qint64 title;
    int company;
    int species;
    std::optional<qint64> item;
    double value;
    QString document;
};

// The order matters: nextEvent casts an index into its weight list straight to this enum.
enum class EventKind { Statement, Transfer, Investment, Reversal, Payment, Receipt, Cheque };

// The origin is used by Payment and Receipt events only, and costLines by Payment only. A
// costLines of 0 is a real choice, a title without cost lines, which is why "random" is -1.
struct ScriptedEvent {
    EventKind kind;
    char origin = 'P';
    int costLines = -1; // -1: chosen at random
};

// Every branch of the report and every title origin appear within the first events, so that
// even a handful of movements exercises them all.
const std::vector<ScriptedEvent>& openingScript() {
    // Run whole, the 16 events write 18 movements, since Transfer and Investment write two each.
    // The first Statement also gives the later Reversal something to reverse.
    static const std::vector<ScriptedEvent> script{
        {EventKind::Statement},       {EventKind::Transfer},        {EventKind::Payment, 'P', 2},
        {EventKind::Receipt, 'R'},    {EventKind::Cheque},          {EventKind::Payment, 'B', 1},
        {EventKind::Payment, 'R', 3}, {EventKind::Payment, 'O', 0}, {EventKind::Payment, 'C', 1},
        {EventKind::Receipt, 'B'},    {EventKind::Receipt, 'P'},    {EventKind::Receipt, 'O'},
        {EventKind::Receipt, 'C'},    {EventKind::Investment},      {EventKind::Reversal},
        {EventKind::Statement},
    };
    return script;
}

} // namespace

// Holds the state of one run: the lists gathered from the reference data, the counters behind the
// keys and the queue of installments. It keeps references to the options, sink and progress
// callback, so these must outlive it.
class DemoGenerator::Impl {
public:
    // The history ends on lastDay and spans whole months: with lastDay 2024-06-30 and 12 months it
    // starts on 2023-07-01.
    Impl(const DemoOptions& options, RowSink& sink, const Progress& progress)
        : options_(options)
        , sink_(sink)
        , progress_(progress)
        , random_(options.seed)
        , firstDay_(options.lastDay.addMonths(-options.months).addDays(1)) {}

    // Reference data comes before the movements because those steps fill the lists the events draw
    // from: classification gives the items, banks and accounts give the accounts and the companies
    // able to transfer or invest, and species give the credit codes.
    DemoSummary run() {
        writeCompanies();
        writeClassification();
        writeIndices();
        writeBanksAndAccounts();
        writeSpeciesAndHistories();
        writePendingInconsistencies();
        sink_.checkpoint();
        writeMovements();
        sink_.finish();
        return summary_;
    }

private:
    // ---- reference data ------------------------------------------------------------------

    void writeCompanies() {
        for (const Company& c : companies()) {
            // The remainder is taken before the addition, so the root stays between 10000000 and
            // 99999998 and fills exactly eight digits.
            const int root = 10000000 + c.code * 7919 % 89999999;
            const int branch = c.headOffice ? 1 + c.code : 1;
            // A local company takes the root of its head office, so the group shares the first
            // eight digits. Under head office 1 the root is 10007919, and local company 3 gets
            // branch 0004 while the head itself has 0001.
            const int cnpjRoot = c.headOffice ? 10000000 + *c.headOffice * 7919 % 89999999 : root;
            sink_.insert(tables::empresa(),
                         {qint64(c.code), QString::fromUtf8(c.legalName),
                          QString::fromUtf8(c.tradeName), cnpj(cnpjRoot, branch),
                          QString::fromUtf8(c.city), QString::fromLatin1(c.uf),
                          c.headOffice ? QVariant(qint64(*c.headOffice)) : QVariant(),
                          c.hasLogo ? QVariant(companyLogoBmp(c.code)) : QVariant()});
        }
        for (const UserPermission& p : permissions()) {
            for (int company : p.companies)
                sink_.insert(tables::usuarioEmpresa(),
                             {QString::fromLatin1(p.user), qint64(company)});
        }
    }

    void writeClassification() {
        for (const Group& g : groups())
            sink_.insert(tables::grupoEmpenho(), {qint64(g.code), QString::fromUtf8(g.description),
                                                  QString::fromLatin1(g.type)});
        for (const Item& i : items()) {
            sink_.insert(tables::empenho(),
                         {qint64(i.code), qint64(i.group), QString::fromUtf8(i.description),
                          qint64(1), qint64(i.cashFlow ? 1 : 0)});
            // Sorts the items into the lists for random picks: R items as revenue, D items as cash
            // or non-cash expense. Items of group 24 and of other group types are written to the
            // table but kept out of these lists.
            const QString type = QString::fromLatin1(groupOf(i.group).type);
            if (type == QLatin1String("R"))
                revenueItems_.push_back(i.code);
            else if (type == QLatin1String("D") && i.group != 24)
                (i.cashFlow ? expenseItems_ : nonCashItems_).push_back(i.code);
        }
    }

    // The result is dereferenced without a test for the end, so each item in the catalog must name
    // a group that exists there. companyOf asks the same of company codes.
    static const Group& groupOf(int code) {
        const auto& list = groups();
        return *std::find_if(list.begin(), list.end(),
                             [&](const Group& g) { return g.code == code; });
    }

    static const Company& companyOf(int code) {
        const auto& list = companies();
        return *std::find_if(list.begin(), list.end(),
                             [&](const Company& c) { return c.code == code; });
    }

    void writeBanksAndAccounts() {
        for (const Bank& b : banks())
            sink_.insert(tables::banco(), {qint64(b.code), QString::fromUtf8(b.name)});

        std::map<std::pair<int, QString>, qint64> agencies; // (bank, city) -> agency
        qint64 agencySeq = 0;
        qint64 accountSeq = 0;
        for (const Account& a : accounts()) {
            const Company& company = companyOf(a.company);
            const Bank& bank = *std::find_if(banks().begin(), banks().end(),
                                             [&](const Bank& b) { return b.code == a.bank; });
            const QString city = QString::fromUtf8(company.city);
            // operator[] creates a missing entry as 0, and agency numbers start at 1, so 0 means
            // that this bank has no agency in this city yet. Accounts of the same bank and city
            // share one agency, whichever company owns them.
            qint64& agency = agencies[{a.bank, city}];
            if (agency == 0) {
                agency = ++agencySeq;
                const QString code =
                    QStringLiteral("%1").arg(random_.between(100, 9999), 4, 10, QLatin1Char('0'));
                sink_.insert(
                    tables::agencia(),
                    {agency, qint64(a.bank), code,
                     bank.branchHasDigit ? QVariant(mod11Digit(code, a.bank == 1)) : QVariant(),
                     QStringLiteral("AG. %1").arg(city.toUpper()), city,
                     QString::fromLatin1(company.uf)});
            }
            const QString number = QString::number(random_.between(10000, 99999999));
            const double opening = a.kind == AccountKind::Foreign ? random_.amount(2000, 60000)
                                                                  : random_.amount(5000, 900000);
            const qint64 seq = ++accountSeq;
            sink_.insert(
                tables::contaCorrente(),
                {seq, qint64(a.company), agency, number,
                 bank.accountHasDigit ? QVariant(mod11Digit(number, a.bank == 1)) : QVariant(),
                 QString::fromUtf8(a.name), a.index ? QVariant(qint64(*a.index)) : QVariant(),
                 qint64(a.kind == AccountKind::Investment ? 0 : 1),
                 QString::fromLatin1(a.kind == AccountKind::Closed ? "N" : "S"), opening});
            // Recorded after the row is written, with the same seq, so that movements refer to
            // accounts that exist.
            accounts_.push_back({seq, a.company, a.kind});
        }
        // Runs once accounts_ is complete. A transfer needs two different operating or collection
        // accounts, and an investment needs an investment account; the events pick from these
        // lists without checking again, so the catalog must supply at least one company for each.
        for (const Company& c : companies()) {
            if (operatingAccounts(c.code).size() >= 2)
                transferCompanies_.push_back(c.code);
            if (!accountsOf(c.code, AccountKind::Investment).empty())
                investingCompanies_.push_back(c.code);
        }
    }

    void writeIndices() {
        // Starting a week early gives a first day that falls on a weekend an earlier weekday
        // quotation to fall back on.
        const QDate from = firstDay_.addDays(-7);
        const QDate to = options_.lastDay.addDays(futureDays + 30);
        for (const Index& index : indices()) {
            sink_.insert(tables::indice(),
                         {qint64(index.code), QString::fromUtf8(index.description),
                          QString::fromUtf8(index.symbol)});
            double value = index.firstValue;
            for (QDate d = from; d <= to; d = d.addDays(1)) {
                if (index.dailyVolatility == 0 && d != from)
                    break; // a constant index needs one value
                if (d.dayOfWeek() > 5)
                    continue; // no quotation on weekends: the last one holds
                // The stored quotation is rounded to four decimals, but the walk goes on from the
                // unrounded value, so rounding does not pile up.
                sink_.insert(tables::cotacaoIndice(),
                             {qint64(index.code), d, std::round(value * 10000.0) / 10000.0});
                // Moves the value by at most dailyVolatility either way. With a value of 5.0, a
                // volatility of 0.01 and a draw of 0.75, the factor is 1 + 0.01 * 0.5 = 1.005 and
                // the next value 5.025.
                value *= 1.0 + index.dailyVolatility * (2.0 * random_.unit() - 1.0);
            }
        }
    }

    void writeSpeciesAndHistories() {
        for (const Species& s : movementSpecies()) {
            const QString description = QString::fromUtf8(s.description);
            sink_.insert(tables::especieMovimento(),
                         {qint64(s.code), description, QString(QLatin1Char(s.type))});
            // The report's species filter takes a title species and compares it with the
            // movement species, so both lists share their codes.
            sink_.insert(tables::especieTitulo(), {qint64(s.code), description});
            // isCredit looks up this list to find the direction of a movement that is being
            // reversed.
            if (s.type == 'C')
                creditSpecies_.push_back(s.code);
        }
        for (const History& h : histories())
            sink_.insert(tables::historicoBancario(),
                         {qint64(h.code), QString::fromUtf8(h.description),
                          h.item ? QVariant(qint64(*h.item)) : QVariant(), qint64(h.transfer),
                          qint64(h.automaticTransfer), qint64(h.counterpart)});
    }

    void writePendingInconsistencies() {
        // Repeated five times so that one row carries a long error text beside the short ones.
        const QString longText =
            QStringLiteral("Lançamento contábil não gerado: a conta contábil de contrapartida do "
                           "empenho 2004 (FRETES E CARRETOS) não está cadastrada para a empresa. ")
                .repeated(5);
        const struct {
            int company;
            int day;
            qint64 key;
            const char* kind;
            const char* document;
            QString error;
        } rows[] = {
            {1, 3, 40211, "NF ENTRADA", "000123",
             QStringLiteral("Conta contábil não informada "
                            "para o fornecedor.")},
            {1, 3, 40212, "DUPLICATA", "000124/1", longText},
            {2, 5, 51877, "TARIFA", "DOC 9912", QStringLiteral("Período contábil fechado.")},
        };
        // The days are counted back from lastDay, so the rows keep their place in the data
        // whatever the chosen date.
        for (const auto& r : rows)
            sink_.insert(tables::inconsistenciaPendente(),
                         {qint64(r.company), options_.lastDay.addDays(-r.day), r.key,
                          QString::fromLatin1(r.kind), QString::fromLatin1(r.document), r.error});
    }

    // ---- accounts --------------------------------------------------------------------------

    std::vector<qint64> accountsOf(int company, AccountKind kind) const {
        std::vector<qint64> list;
        for (const AccountRow& a : accounts_)
            if (a.company == company && a.kind == kind)
                list.push_back(a.seq);
        return list;
    }

    // Accounts for everyday movements: operating ones first, then collection ones. Investment,
    // foreign and closed accounts are left out and reached only by the events that ask for them.
    std::vector<qint64> operatingAccounts(int company) const {
        std::vector<qint64> list = accountsOf(company, AccountKind::Operating);
        const std::vector<qint64> collection = accountsOf(company, AccountKind::Collection);
        list.insert(list.end(), collection.begin(), collection.end());
        return list;
    }

    qint64 operatingAccount(int company) { return random_.pick(operatingAccounts(company)); }

    int randomCompany() { return random_.pick(companies()).code; }

    // The local company of a title: the company itself or another of its group.
    int localCompanyFor(int company) {
        const Company& c = companyOf(company);
        const int head = c.headOffice.value_or(c.code);
        // The group is the head office plus the companies that name it, so it contains the company
        // itself and is not empty. A company without a head office counts as its own head.
        std::vector<int> group;
        for (const Company& other : companies())
            if (other.code == head || other.headOffice == head)
                group.push_back(other.code);
        // The second pick can land on the company again: in a group of three it is chosen in 70% +
        // 10% = 80% of the cases.
        return random_.chance(0.7) ? company : random_.pick(group);
    }

    QString businessName() {
        QString name = QString::fromUtf8(random_.pick(businessPrefixes())) + QLatin1Char(' ') +
                       QString::fromUtf8(random_.pick(businessSurnames()));
        if (random_.chance(0.3))
            name += QStringLiteral(" & ") + QString::fromUtf8(random_.pick(businessSurnames()));
        return name + QLatin1Char(' ') + QString::fromUtf8(random_.pick(businessSuffixes()));
    }

    char titleOrigin(bool payable) {
        // B manual, P pagamentos, R recebimentos, O contrapartida, C extrato bancário
        static const char origins[] = {'B', 'P', 'R', 'O', 'C'};
        // The weights follow the order of origins and add up to 100. Payable titles come mostly
        // from P and receivable ones mostly from R, each with 55.
        const std::vector<double> weights = payable ? std::vector<double>{15, 55, 8, 10, 12}
                                                    : std::vector<double>{15, 8, 55, 10, 12};
        return origins[random_.weighted(weights)];
    }

    // ---- movements -------------------------------------------------------------------------

    qint64 writeMovement(const Movement& m) {
        // A number reserved by writeLinkedPair is used up once; the reset keeps the next ordinary
        // movement from taking it again.
        const qint64 seq = pendingSeq_ ? *pendingSeq_ : ++movementSeq_;
        pendingSeq_.reset();
        const QVariant date = m.time ? QVariant(QDateTime(m.day, *m.time)) : QVariant(m.day);
        sink_.insert(tables::movimentoBancario(),
                     {seq, qint64(m.company), m.account, date, qint64(m.history), qint64(m.species),
                      nullable(m.item), m.value, nullableText(m.document), nullableText(m.note),
                      nullable(m.counterpart)});
        ++summary_.bankMovements;
        // Reports at each full step; what is left over is reported at the end of writeMovements.
        if (summary_.bankMovements % progressStep == 0 && progress_)
            progress_(summary_.bankMovements, options_.movements);
        return seq;
    }

    // The two halves of a transfer refer to each other.
    void writeLinkedPair(Movement out, Movement in) {
        // Both numbers are reserved before either row is written, because the first row already
        // has to name the second. After movement 10, the outgoing half is 11 with counterpart 12,
        // and the incoming half is 12 with counterpart 11.
        const qint64 outSeq = ++movementSeq_;
        const qint64 inSeq = ++movementSeq_;
        out.counterpart = inSeq;
        in.counterpart = outSeq;
        pendingSeq_ = outSeq;
        writeMovement(out);
        pendingSeq_ = inSeq;
        writeMovement(in);
    }

    // Most statement entries carry just a date; about 8% get a time between 08:00:00 and 18:59:59,
    // so both forms occur in the table.
    std::optional<QTime> someTimeOfDay() {
        if (!random_.chance(0.08))
            return std::nullopt;
        return QTime(int(random_.between(8, 18)), int(random_.between(0, 59)),
                     int(random_.between(0, 59)));
    }

    void statementEvent(const QDate& day) {
        struct Use {
            int history;
            int species;
            double low;
            double high;
            double weight;
        };
        // History, species, range of amounts and weight for each kind of statement entry. The
        // weights add up to 100, so a bank fee makes up about 15% of the entries. Each history
        // code here must exist in histories(), since the lookup below does not check for a miss.
        static const std::vector<Use> uses{
            {history::deposit, 1, 100, 50000, 20},
            {history::bankFee, 11, 5, 150, 15},
            {10, 2, 10, 5000, 8},
            {11, 6, 1, 500, 5},
            {13, 3, 50, 20000, 20},
            {14, 8, 3000, 80000, 8},
            {15, 9, 300, 15000, 8},
            {16, 6, 500, 40000, 8},
            {17, 4, 50000, 500000, 2},
            {18, 6, 2000, 40000, 6},
        };
        std::vector<double> weights;
        for (const Use& u : uses)
            weights.push_back(u.weight);
        const Use& use = uses[random_.weighted(weights)];
        const History& h = *std::find_if(histories().begin(), histories().end(),
                                         [&](const History& x) { return x.code == use.history; });

        Movement m;
        m.company = randomCompany();
        m.account = pickStatementAccount(m.company, day);
        m.day = day;
        m.time = someTimeOfDay();
        m.history = use.history;
        m.species = use.species;
        // One draw splits three ways: below 0.03 there is no item, from 0.03 to 0.07 a random item
        // takes the place of the usual one, and above that the history's own item is used. A
        // history without an item leaves the movement unclassified as well.
        const double r = random_.unit();
        if (r < 0.03)
            m.item.reset(); // not classified
        else if (r < 0.07)
            m.item = random_.pick(random_.chance(0.5) ? revenueItems_ : expenseItems_);
        else if (h.item)
            m.item = *h.item;
        m.value = random_.amount(use.low, use.high);
        if (random_.chance(0.006))
            m.value = random_.chance(0.5) ? 0.0 : -m.value; // zeroed or reversed entries
        m.document = QStringLiteral("DOC %1").arg(random_.between(1000, 999999));
        const qint64 seq = writeMovement(m);
        // Only statement entries are kept for reversal, the latest 64 of them, so transfers, title
        // payments and reversals themselves are not reversed.
        recent_.push_back({seq, m});
        if (recent_.size() > 64)
            recent_.erase(recent_.begin());
    }

    qint64 pickStatementAccount(int company, const QDate& day) {
        // Closed accounts moved only early in the history; foreign ones now and then.
        const bool early = day < firstDay_.addDays(firstDay_.daysTo(options_.lastDay) / 3);
        const std::vector<qint64> closed = accountsOf(company, AccountKind::Closed);
        const std::vector<qint64> foreign = accountsOf(company, AccountKind::Foreign);
        if (early && !closed.empty() && random_.chance(0.1))
            return random_.pick(closed);
        if (!foreign.empty() && random_.chance(0.1))
            return random_.pick(foreign);
        return operatingAccount(company);
    }

    void reversalEvent(const QDate& day) {
        // With nothing to reverse yet, a statement entry takes its place, so the event still
        // writes one movement and the day's loop moves forward.
        if (recent_.empty()) {
            statementEvent(day);
            return;
        }
        const auto& [originalSeq, original] =
            recent_[size_t(random_.between(0, qint64(recent_.size()) - 1))];
        // Starts as a copy, so company, account, item and document match the original; the lines
        // below change what sets a reversal apart.
        Movement m = original;
        m.day = day;
        m.time.reset();
        m.history = history::reversal;
        m.species = isCredit(original.species) ? 6 : 2; // the opposite direction
        m.note = QStringLiteral("Estorno do lançamento %1").arg(originalSeq);
        m.counterpart = originalSeq;
        // The species already gives the direction, so the amount is positive even when the
        // original was negative. An original of zero is reversed with 1.0.
        m.value = original.value == 0 ? 1.0 : std::abs(original.value);
        writeMovement(m);
    }

    bool isCredit(int species) const {
        return std::find(creditSpecies_.begin(), creditSpecies_.end(), species) !=
               creditSpecies_.end();
    }

    void transferEvent(const QDate& day) {
        const int company = random_.pick(transferCompanies_);
        std::vector<qint64> candidates = operatingAccounts(company);
        const size_t from = size_t(random_.between(0, qint64(candidates.size()) - 1));
        const qint64 source = candidates[from];
        // Removing the source first makes sure that money does not move from an account to itself.
        // At least one candidate is left, because transferCompanies_ holds only companies with two
        // or more.
        candidates.erase(candidates.begin() + qint64(from));
        const qint64 target = random_.pick(candidates);
        const int historyCode =
            random_.chance(0.7) ? history::transfer : history::automaticTransfer;
        Movement out;
        out.company = company;
        out.account = source;
        out.day = day;
        out.history = historyCode;
        out.species = species::transferOut;
        out.item = 9001;
        out.value = random_.amount(1000, 250000);
        out.document = QStringLiteral("TRF %1").arg(random_.between(10000, 99999));
        // Copied after the company, day, item, value and document are set, so both halves agree on
        // them and differ only in account and species.
        Movement in = out;
        in.account = target;
        in.species = species::transferIn;
        writeLinkedPair(out, in);
    }

    void investmentEvent(const QDate& day) {
        const int company = random_.pick(investingCompanies_);
        const qint64 operating = operatingAccount(company);
        const qint64 investment = random_.pick(accountsOf(company, AccountKind::Investment));
        // Decides the direction for the whole event: applying moves money from the operating to
        // the investment account, redeeming brings it back. The account, history code and item all
        // follow from this one choice.
        const bool apply = random_.chance(0.55);
        Movement out;
        out.company = company;
        out.account = apply ? operating : investment;
        out.day = day;
        out.history = apply ? history::investment : history::redemption;
        out.species = species::transferOut;
        out.item = apply ? 3001 : 3002;
        out.value = random_.amount(10000, 400000);
        out.document = QStringLiteral("APL %1").arg(random_.between(10000, 99999));
        Movement in = out;
        in.account = apply ? investment : operating;
        in.species = species::transferIn;
        writeLinkedPair(out, in);
    }

    // Cost lines that add up to the title value, in cents.
    std::vector<std::pair<qint64, double>> costLines(double value, int count) {
        auto itemForLine = [&] {
            return random_.chance(0.03) ? random_.pick(nonCashItems_) : random_.pick(expenseItems_);
        };
        std::vector<double> shares;
        if (count == 2 && random_.chance(0.5)) {
            shares = {0.6, 0.4}; // the usual split
        } else {
            double total = 0;
            // Each line weighs 0.5 plus a draw, so no share comes near zero; dividing by the total
            // then makes the shares add up to 1.
            for (int i = 0; i < count; ++i)
                total += shares.emplace_back(0.5 + random_.unit());
            for (double& share : shares)
                share /= total;
        }
        std::vector<std::pair<qint64, double>> lines;
        double assigned = 0;
        for (int i = 0; i < count; ++i) {
            // The last line takes whatever is left, so rounding cannot lose a cent: 100.00 in
            // three equal shares becomes 33.33, 33.33 and 33.34.
            const double part =
                i == count - 1 ? cents(value - assigned) : cents(value * shares[size_t(i)]);
            assigned += part;
            lines.push_back({itemForLine(), part});
        }
        return lines;
    }

    void paymentEvent(const QDate& day, char origin, int forcedCostLines) {
        const int company = randomCompany();
        const qint64 title = ++titlePayableSeq_;
        const double value = random_.amount(80, 60000);
        const int species = random_.pick(std::vector<int>{6, 7, 8, 9, 9, 9, 10});
        int lineCount = forcedCostLines;
        if (lineCount < 0) {
            // Gives no cost line in 10% of the titles, one in 55%, two in 25% and three in 10%.
            const double r = random_.unit();
            lineCount = r < 0.10 ? 0 : r < 0.65 ? 1 : r < 0.90 ? 2 : 3;
        }
        const auto lines = costLines(value, lineCount);
        // The title carries the item of its first cost line, or a random expense item when it has
        // none. The bank movement of the payment gets the same item.
        const std::optional<qint64> item =
            lines.empty() ? std::optional<qint64>(random_.pick(expenseItems_)) : lines[0].first;
        const QString document = QStringLiteral("NF %1").arg(random_.between(1000, 999999));
        sink_.insert(tables::tituloPagar(),
                     {title, qint64(company), qint64(localCompanyFor(company)), qint64(species),
                      document, businessName(), day.addDays(-random_.between(5, 60)),
                      day.addDays(random_.between(-10, 5)), value, nullable(item),
                      QString(QLatin1Char(origin))});
        ++summary_.payableTitles;
        for (const auto& [lineItem, lineValue] : lines)
            sink_.insert(tables::custoTituloPagar(), {++costSeq_, title, lineItem, lineValue});

        // Two movements must still fit, one for each installment. The first takes 30% to 70% of
        // the value and the second the exact rest, so 1000.00 with a draw of 0.5 splits into
        // 500.00 and 500.00.
        if (random_.chance(0.15) && remaining() >= 2) {
            const double first = cents(value * (0.3 + 0.4 * random_.unit()));
            pay(day, {title, company, species, item, first, document + QStringLiteral("/1")});
            // Paid when writeMovements reaches its day. One that falls after the end of the
            // calendar stays unpaid, which leaves the title partly paid.
            installments_.insert({day.addDays(random_.between(7, 30)),
                                  {title, company, species, item, cents(value - first),
                                   document + QStringLiteral("/2")}});
        } else {
            pay(day, {title, company, species, item, value, document});
        }
        if (random_.chance(0.05))
            openPayableTitle(day);
    }

    // Writes the bank movement first because the payment row refers to its number. The bank side
    // shows the net amount, while the payment row keeps principal, interest and discount apart:
    // 1000.00 with 12.00 interest and 5.00 discount moves 1007.00.
    void pay(const QDate& day, const PendingInstallment& p) {
        const double interest = random_.chance(0.08) ? cents(p.value * random_.unit() * 0.03) : 0.0;
        const double discount = random_.chance(0.08) ? cents(p.value * random_.unit() * 0.05) : 0.0;
        const double net = cents(p.value + interest - discount);
        Movement m;
        m.company = p.company;
        m.account = operatingAccount(p.company);
        m.day = day;
        m.history = history::titlePayment;
        m.species = p.species;
        m.item = p.item;
        m.value = net;
        m.document = p.document;
        const qint64 movement = writeMovement(m);
        sink_.insert(tables::pagamentoTitulo(),
                     {++paymentSeq_, p.title, movement, day, p.value, interest, discount, net});
        ++summary_.payments;
    }

    // An extra title with no payment and no cost lines. It writes no bank movement, so it does not
    // use up the requested count.
    void openPayableTitle(const QDate& day) {
        const int company = randomCompany();
        sink_.insert(tables::tituloPagar(),
                     {++titlePayableSeq_, qint64(company), qint64(company), qint64(9),
                      QStringLiteral("NF %1").arg(random_.between(1000, 999999)), businessName(),
                      day, day.addDays(random_.between(10, 90)), random_.amount(100, 30000),
                      qint64(random_.pick(expenseItems_)), QStringLiteral("P")});
        ++summary_.payableTitles;
    }

    // Writes a receivable title and settles it in full on the same day, with one movement; unlike
    // payments, receipts are not split into installments.
    void receiptEvent(const QDate& day, char origin) {
        const int company = randomCompany();
        const qint64 title = ++titleReceivableSeq_;
        const double value = random_.amount(80, 90000);
        const int species = random_.pick(std::vector<int>{1, 2, 3, 4, 5, 5, 5});
        const qint64 item = random_.pick(revenueItems_);
        const QString document = QStringLiteral("DUP %1/%2")
                                     .arg(random_.between(1000, 999999))
                                     .arg(random_.between(1, 6));
        sink_.insert(tables::tituloReceber(),
                     {title, qint64(company), qint64(localCompanyFor(company)), qint64(species),
                      document, businessName(), day.addDays(-random_.between(10, 90)),
                      day.addDays(random_.between(-15, 3)), value, item,
                      QString(QLatin1Char(origin))});
        ++summary_.receivableTitles;

        const double interest = random_.chance(0.1) ? cents(value * random_.unit() * 0.02) : 0.0;
        const double discount = random_.chance(0.1) ? cents(value * random_.unit() * 0.04) : 0.0;
        const double net = cents(value + interest - discount);
        const std::vector<qint64> collection = accountsOf(company, AccountKind::Collection);
        Movement m;
        m.company = company;
        // A company with a collection account receives there in 60% of the cases directly, and the
        // fallback may still pick it, since operatingAccount also draws from collection accounts.
        m.account = !collection.empty() && random_.chance(0.6) ? random_.pick(collection)
                                                               : operatingAccount(company);
        m.day = day;
        m.history = history::titleReceipt;
        m.species = species;
        m.item = item;
        m.value = net;
        m.document = document;
        const qint64 movement = writeMovement(m);
        sink_.insert(tables::recebimentoTitulo(),
                     {++receiptSeq_, title, movement, day, value, interest, discount, net});
        ++summary_.receipts;
    }

    void chequeEvent(const QDate& day) {
        const int company = randomCompany();
        const qint64 item = random_.chance(0.7) ? 1002 : 1001;
        const double value = random_.amount(100, 15000);
        // The cheque row comes first, since both the document of the bank movement and the cheque
        // movement use its number.
        const qint64 cheque = writeCheque(company, item, day, value, "C");
        Movement m;
        m.company = company;
        m.account = operatingAccount(company);
        m.day = day;
        m.history = history::chequeClearing;
        m.species = species::deposit;
        m.item = item;
        m.value = value;
        m.document = QStringLiteral("CHQ %1").arg(cheque);
        const qint64 movement = writeMovement(m);
        sink_.insert(tables::movimentoChequePre(),
                     {++chequeMovementSeq_, cheque, movement, day, QStringLiteral("C"), value});
        ++summary_.chequeMovements;
        // This cheque has no movement yet, so it raises the cheque count but not the number of
        // bank movements.
        if (random_.chance(0.15)) // one more still waiting for its date
            writeCheque(company, item, day.addDays(random_.between(5, 60)),
                        random_.amount(100, 15000), "A");
    }

    qint64 writeCheque(int company, qint64 item, const QDate& due, double value,
                       const char* state) {
        const qint64 seq = ++chequeSeq_;
        const Bank& bank = random_.pick(banks());
        sink_.insert(tables::chequePre(),
                     {seq, qint64(company), qint64(localCompanyFor(company)), item,
                      QStringLiteral("%1").arg(random_.between(1, 999999), 6, 10, QLatin1Char('0')),
                      qint64(bank.code),
                      QStringLiteral("%1").arg(random_.between(100, 9999), 4, 10, QLatin1Char('0')),
                      QString::number(random_.between(10000, 9999999)), businessName(),
                      due.addDays(-random_.between(20, 90)), due, value,
                      QString::fromLatin1(state)});
        ++summary_.cheques;
        return seq;
    }

    // Bank movements still to be written. Titles, cheques and cost lines do not count toward the
    // requested size.
    qint64 remaining() const { return options_.movements - summary_.bankMovements; }

    void runEvent(const QDate& day, const ScriptedEvent& event) {
        switch (event.kind) {
        case EventKind::Statement:
            statementEvent(day);
            break;
        case EventKind::Transfer:
            transferEvent(day);
            break;
        case EventKind::Investment:
            investmentEvent(day);
            break;
        case EventKind::Reversal:
            reversalEvent(day);
            break;
        case EventKind::Payment:
            paymentEvent(day, event.origin, event.costLines);
            break;
        case EventKind::Receipt:
            receiptEvent(day, event.origin);
            break;
        case EventKind::Cheque:
            chequeEvent(day);
            break;
        }
    }

    ScriptedEvent nextEvent() {
        if (scriptPosition_ < openingScript().size())
            return openingScript()[scriptPosition_++];
        // One weight for each EventKind, in the order of the enum, adding up to 100: Statement 24,
        // Transfer 5, Investment 2, Reversal 1, Payment 31, Receipt 32, Cheque 5.
        static const std::vector<double> weights{24, 5, 2, 1, 31, 32, 5};
        const auto kind = EventKind(random_.weighted(weights));
        switch (kind) {
        case EventKind::Payment:
            return {kind, titleOrigin(true)};
        case EventKind::Receipt:
            return {kind, titleOrigin(false)};
        default:
            return {kind};
        }
    }

    void writeMovements() {
        // Weekdays carry most of the traffic; the days after the last day only a little.
        std::vector<std::pair<QDate, double>> days;
        double totalWeight = 0;
        // Gives each day its share of the traffic. After lastDay a weekday weighs 0.05 and a
        // weekend day 0.0125.
        for (QDate d = firstDay_; d <= options_.lastDay.addDays(futureDays); d = d.addDays(1)) {
            double w = d.dayOfWeek() > 5 ? 0.25 : 1.0;
            if (d > options_.lastDay)
                w *= 0.05;
            days.push_back({d, w});
            totalWeight += w;
        }
        double cumulative = 0;
        for (const auto& [day, weight] : days) {
            cumulative += weight;
            // The target is for the whole run up to this day, not for the day alone, so rounding
            // and overshoot even out later. Were the calendar one plain week (weight 5.5) with
            // 1100 movements, a weekday would get 200 and a weekend day 50. On the last day the
            // target equals the full count.
            const qint64 target =
                std::llround(double(options_.movements) * cumulative / totalWeight);
            // Installments due go before new events and count toward the same target. The map is
            // sorted by date, so the loop stops at the first later one. Once the requested count
            // is reached, those still due are dropped unpaid.
            for (auto it = installments_.begin(); it != installments_.end() && it->first <= day;) {
                if (remaining() > 0)
                    pay(day, it->second);
                it = installments_.erase(it);
            }
            while (summary_.bankMovements < target && remaining() > 0) {
                ScriptedEvent event = nextEvent();
                const bool pair =
                    event.kind == EventKind::Transfer || event.kind == EventKind::Investment;
                // A pair writes two movements and would exceed the requested count when one is
                // left. With 2 movements asked for, the script's Statement runs, and its Transfer
                // is replaced by another Statement.
                if (pair && remaining() < 2)
                    event = {EventKind::Statement};
                runEvent(day, event);
                // Called between events, when both halves of a pair and the rows that refer to a
                // movement have been handed over.
                sink_.checkpoint();
            }
        }
        // The final count, unless writeMovement has just reported it: 25000 movements are reported
        // at 10000, 20000 and 25000, but 20000 only at 10000 and 20000.
        if (progress_ && summary_.bankMovements % progressStep != 0)
            progress_(summary_.bankMovements, options_.movements);
    }

    const DemoOptions& options_;
    RowSink& sink_;
    const Progress& progress_;
    DemoRandom random_;
    QDate firstDay_;
    // More than a report: its bankMovements steers remaining() and the daily targets while the run
    // is going.
    DemoSummary summary_;

    std::vector<AccountRow> accounts_;
    std::vector<int> transferCompanies_;
    std::vector<int> investingCompanies_;
    std::vector<qint64> revenueItems_;
    std::vector<qint64> expenseItems_;
    std::vector<qint64> nonCashItems_;
    std::vector<int> creditSpecies_;
    std::vector<std::pair<qint64, Movement>> recent_;
    // Second installments by due day; a multimap because several can fall on the same day.
    std::multimap<QDate, PendingInstallment> installments_;
    size_t scriptPosition_ = 0;

    // The counters are raised before use, so keys start at 1 in each table.
    qint64 movementSeq_ = 0;
    std::optional<qint64> pendingSeq_; // sequence already reserved for the next movement
    qint64 titlePayableSeq_ = 0;
    qint64 costSeq_ = 0;
    qint64 paymentSeq_ = 0;
    qint64 titleReceivableSeq_ = 0;
    qint64 receiptSeq_ = 0;
    qint64 chequeSeq_ = 0;
    qint64 chequeMovementSeq_ = 0;
};

DemoGenerator::DemoGenerator(DemoOptions options, RowSink& sink)
    : options_(std::move(options))
    , sink_(sink) {
    // Done here because Impl derives the first day, and with it the whole calendar, from a valid
    // lastDay.
    if (!options_.lastDay.isValid())
        options_.lastDay = QDate::currentDate();
}

DemoGenerator::~DemoGenerator() = default;

DemoSummary DemoGenerator::run() {
    // A new Impl for each call starts the draws and the numbering afresh, so a second run into the
    // same sink repeats the keys from 1.
    Impl impl(options_, sink_, progress_);
    return impl.run();
}

} // namespace kavro::demo
