#pragma once

// The fixed reference data of the demo database: companies, banks, accounts, species, history
// codes and the classification. Only the movements and titles grow with the scale.

#include <QString>
#include <optional>
#include <vector>

namespace kavro::demo::catalog {

struct Company {
    int code;
    const char* legalName;
    const char* tradeName;
    const char* city;
    const char* uf;
    std::optional<int> headOffice; // set for a local company (filial)
    bool hasLogo;
};

struct Bank {
    int code;
    const char* name;
    bool branchHasDigit;
    bool accountHasDigit;
};

enum class AccountKind { Operating, Collection, Investment, Foreign, Closed };

struct Account {
    int company;
    int bank;
    AccountKind kind;
    const char* name;
    std::optional<int> index; // currency index; none for reais
};

struct Species {
    int code;
    const char* description;
    char type; // 'C' credit, 'D' debit
};

struct History {
    int code;
    const char* description;
    std::optional<int> item;
    bool transfer;
    bool automaticTransfer;
    bool counterpart;
};

struct Group {
    int code;
    const char* description;
    const char* type; // R, D, I, or a type outside those three
};

struct Item {
    int code;
    int group;
    const char* description;
    bool cashFlow;
};

struct Index {
    int code;
    const char* description;
    const char* symbol;
    double firstValue;
    double dailyVolatility; // 0: constant
};

struct UserPermission {
    const char* user;
    std::vector<int> companies;
};

const std::vector<Company>& companies();
const std::vector<Bank>& banks();
const std::vector<Account>& accounts();
const std::vector<Species>& movementSpecies();
const std::vector<History>& histories();
const std::vector<Group>& groups();
const std::vector<Item>& items();
const std::vector<Index>& indices();
const std::vector<UserPermission>& permissions();

// Names of suppliers and customers.
const std::vector<const char*>& businessPrefixes();
const std::vector<const char*>& businessSurnames();
const std::vector<const char*>& businessSuffixes();

// History codes by use.
namespace history {
inline constexpr int deposit = 1;
inline constexpr int bankFee = 2;
inline constexpr int transfer = 3;
inline constexpr int automaticTransfer = 4;
inline constexpr int investment = 5;
inline constexpr int redemption = 6;
inline constexpr int titlePayment = 7;
inline constexpr int titleReceipt = 8;
inline constexpr int chequeClearing = 9;
inline constexpr int reversal = 12;
} // namespace history

// Movement species by use.
namespace species {
inline constexpr int deposit = 1;
inline constexpr int transferIn = 12;
inline constexpr int transferOut = 13;
} // namespace species

} // namespace kavro::demo::catalog
