/*
 * Supplies the fixed part of the demo data as tables in code: companies with their banks and
 * accounts, the classification of movements, currencies, user permissions and words for business
 * names. Each function builds its list on the first call and returns a reference to that same
 * constant list from then on, so callers share it and need not copy it. The tables refer to one
 * another by plain numbers: accounts to companies, banks and indices, histories to items, items to
 * groups, permissions to companies. Nothing here checks those numbers, so a code that is changed
 * or removed has to be followed through the other tables by hand.
 */
#include "DemoCatalog.h"

namespace kavro::demo::catalog {

// A branch holds the code of its main company in the optional field: 2 and 7 point to 1, and 8
// points to 4. Main companies have none there, and each stands before its branches. A new company
// also needs rows in accounts() and permissions() if it is to have accounts and users.
const std::vector<Company>& companies() {
    static const std::vector<Company> list{
        {1, "Kavro Distribuidora de Alimentos Ltda", "Kavro Alimentos", "São Paulo", "SP",
         std::nullopt, true},
        {2, "Kavro Distribuidora de Alimentos Ltda - Filial Campinas", "Kavro Campinas", "Campinas",
         "SP", 1, true},
        {3, "Transportadora Rio Grande Ltda", "TransRio Grande", "Porto Alegre", "RS", std::nullopt,
         true},
        {4, "Comércio de Materiais Minas Gerais S.A.", "Minas Materiais", "Belo Horizonte", "MG",
         std::nullopt, true},
        {5, "Indústria Têxtil Nordeste Ltda", "Têxtil Nordeste", "Recife", "PE", std::nullopt,
         true},
        {6, "Agropecuária Cerrado Goiano Ltda", "Cerrado Goiano", "Goiânia", "GO", std::nullopt,
         false},
        {7, "Kavro Distribuidora de Alimentos Ltda - Filial Curitiba", "Kavro Curitiba", "Curitiba",
         "PR", 1, true},
        {8, "Comércio de Materiais Minas Gerais S.A. - Filial Uberlândia", "Minas Uberlândia",
         "Uberlândia", "MG", 4, true},
    };
    return list;
}

// The code is the key that accounts() uses, and every bank here has at least one account there.
// That includes 756, the one row whose last flag is false, used by companies 3 and 6.
const std::vector<Bank>& banks() {
    static const std::vector<Bank> list{
        {1, "Banco do Brasil S.A.", true, true},
        {33, "Banco Santander (Brasil) S.A.", false, true},
        {41, "Banco do Estado do Rio Grande do Sul S.A.", false, true},
        {104, "Caixa Econômica Federal", false, true},
        {237, "Banco Bradesco S.A.", true, true},
        {341, "Itaú Unibanco S.A.", false, true},
        {756, "Banco Cooperativo Sicoob S.A.", false, false},
    };
    return list;
}

// Each row starts with the company and the bank code. The optional last field is an index code,
// filled only for the two Foreign accounts: 2 for company 1 and 3 for company 4.
const std::vector<Account>& accounts() {
    using K = AccountKind;
    // Neither company and bank nor company and kind is a unique key: company 1 has two accounts at
    // bank 1, and company 6 has two Operating ones. Every company has at least one Operating
    // account.
    static const std::vector<Account> list{
        {1, 1, K::Operating, "BANCO DO BRASIL - MOVIMENTO", std::nullopt},
        {1, 341, K::Collection, "ITAÚ - COBRANÇA", std::nullopt},
        {1, 237, K::Investment, "BRADESCO - APLICAÇÃO AUTOMÁTICA", std::nullopt},
        {1, 1, K::Foreign, "BANCO DO BRASIL - CONTA EM DÓLAR", 2},
        {2, 33, K::Operating, "SANTANDER - MOVIMENTO", std::nullopt},
        {2, 104, K::Closed, "CAIXA - CONTA ENCERRADA", std::nullopt},
        {3, 41, K::Operating, "BANRISUL - MOVIMENTO", std::nullopt},
        {3, 756, K::Collection, "SICOOB - COBRANÇA", std::nullopt},
        {4, 341, K::Operating, "ITAÚ - MOVIMENTO", std::nullopt},
        {4, 1, K::Investment, "BANCO DO BRASIL - APLICAÇÃO CDB", std::nullopt},
        {4, 237, K::Foreign, "BRADESCO - CONTA EM EURO", 3},
        {5, 104, K::Operating, "CAIXA - MOVIMENTO", std::nullopt},
        {5, 237, K::Collection, "BRADESCO - COBRANÇA", std::nullopt},
        {6, 756, K::Operating, "SICOOB - MOVIMENTO", std::nullopt},
        {6, 1, K::Operating, "BANCO DO BRASIL - CRÉDITO RURAL", std::nullopt},
        {7, 341, K::Operating, "ITAÚ - MOVIMENTO CURITIBA", std::nullopt},
        {8, 33, K::Operating, "SANTANDER - MOVIMENTO UBERLÂNDIA", std::nullopt},
        {8, 341, K::Closed, "ITAÚ - CONTA ENCERRADA", std::nullopt},
    };
    return list;
}

// The letter gives the direction, C for money coming in and D for money going out. Take it from
// the row and not from the range of the code: 1 to 5 are C and 6 to 11 are D, but 12 is C again
// and 13 is D. Code 0 is not used here; the cash-flow benches pass "0" with the caption "< Todas
// >".
const std::vector<Species>& movementSpecies() {
    static const std::vector<Species> list{
        {1, "DEPÓSITO", 'C'},
        {2, "CRÉDITO EM CONTA", 'C'},
        {3, "PIX RECEBIDO", 'C'},
        {4, "TED RECEBIDA", 'C'},
        {5, "LIQUIDAÇÃO DE COBRANÇA", 'C'},
        {6, "DÉBITO EM CONTA", 'D'},
        {7, "PIX ENVIADO", 'D'},
        {8, "TED ENVIADA", 'D'},
        {9, "PAGAMENTO DE BOLETO", 'D'},
        {10, "CHEQUE COMPENSADO", 'D'},
        {11, "TARIFA BANCÁRIA", 'D'},
        {12, "TRANSFERÊNCIA RECEBIDA", 'C'},
        {13, "TRANSFERÊNCIA ENVIADA", 'D'},
    };
    return list;
}

// The optional number is an item code, and through the item a history gets its group and type: 11
// leads to item 2402, then group 24, then "D". Three rows have no item, so a reader must cope with
// its absence.
const std::vector<History>& histories() {
    // Rows with a name take their code from the history constants, the others have it written out,
    // so a new number must be checked against both. At most one of the three flags is set in a
    // row. Both transfer rows share item 9001 and differ by their flags.
    static const std::vector<History> list{
        {history::deposit, "DEPÓSITO EM CONTA", 1001, false, false, false},
        {history::bankFee, "TARIFA BANCÁRIA", 2401, false, false, false},
        {history::transfer, "TRANSFERÊNCIA ENTRE CONTAS", 9001, true, false, false},
        {history::automaticTransfer, "TRANSFERÊNCIA AUTOMÁTICA DE SALDO", 9001, false, true, false},
        {history::investment, "APLICAÇÃO FINANCEIRA", 3001, false, false, true},
        {history::redemption, "RESGATE DE APLICAÇÃO", 3002, false, false, true},
        {history::titlePayment, "PAGAMENTO DE TÍTULO", std::nullopt, false, false, false},
        {history::titleReceipt, "RECEBIMENTO DE TÍTULO", std::nullopt, false, false, false},
        {history::chequeClearing, "DEPÓSITO DE CHEQUE PRÉ-DATADO", 1002, false, false, false},
        {10, "RENDIMENTO DE APLICAÇÃO", 1101, false, false, false},
        {11, "IOF", 2402, false, false, false},
        {history::reversal, "ESTORNO DE LANÇAMENTO", std::nullopt, false, false, false},
        {13, "PIX RECEBIDO DE CLIENTE", 1003, false, false, false},
        {14, "FOLHA DE PAGAMENTO", 2101, false, false, false},
        {15, "CONTA DE ENERGIA ELÉTRICA", 2202, false, false, false},
        {16, "RECOLHIMENTO DE ICMS", 2301, false, false, false},
        {17, "CAPTAÇÃO DE EMPRÉSTIMO", 3101, false, false, false},
        {18, "PARCELA DE EMPRÉSTIMO", 3102, false, false, false},
    };
    return list;
}

// The type is a string with its own meaning: "D" here marks a group of expenses, not the debit of
// movementSpecies(). Group 90 is reached only through item 9001, which the two transfer histories
// use.
const std::vector<Group>& groups() {
    static const std::vector<Group> list{
        {10, "RECEITAS OPERACIONAIS", "R"},
        {11, "RECEITAS FINANCEIRAS", "R"},
        {20, "FORNECEDORES", "D"},
        {21, "DESPESAS COM PESSOAL", "D"},
        {22, "DESPESAS ADMINISTRATIVAS", "D"},
        {23, "IMPOSTOS E TAXAS", "D"},
        {24, "DESPESAS BANCÁRIAS", "D"},
        {30, "APLICAÇÕES E RESGATES", "I"},
        {31, "EMPRÉSTIMOS E FINANCIAMENTOS", "I"},
        {90, "TRANSFERÊNCIAS ENTRE CONTAS", "T"}, // outside the report's three types
    };
    return list;
}

// The second number is the group. Item codes follow it, as 2402 / 100 = 24, but the group is
// stored in its own field, so a new item needs both to agree. The two rows with a false flag, 2005
// and 2205, are named by no history.
const std::vector<Item>& items() {
    static const std::vector<Item> list{
        {1001, 10, "VENDAS À VISTA", true},
        {1002, 10, "VENDAS A PRAZO", true},
        {1003, 10, "PRESTAÇÃO DE SERVIÇOS", true},
        {1101, 11, "RENDIMENTOS DE APLICAÇÕES", true},
        {1102, 11, "JUROS RECEBIDOS", true},
        {2001, 20, "MATÉRIA-PRIMA", true},
        {2002, 20, "MERCADORIAS PARA REVENDA", true},
        {2003, 20, "MATERIAL DE EMBALAGEM", true},
        {2004, 20, "FRETES E CARRETOS", true},
        {2005, 20, "ADIANTAMENTO A FORNECEDORES - COMPENSAÇÃO", false},
        {2101, 21, "SALÁRIOS", true},
        {2102, 21, "ENCARGOS SOCIAIS", true},
        {2103, 21, "BENEFÍCIOS", true},
        {2201, 22, "ALUGUÉIS", true},
        {2202, 22, "ENERGIA ELÉTRICA", true},
        {2203, 22, "TELEFONIA E INTERNET", true},
        {2204, 22, "MATERIAL DE ESCRITÓRIO", true},
        {2205, 22, "PROVISÕES CONTÁBEIS", false},
        {2301, 23, "ICMS", true},
        {2302, 23, "PIS/COFINS", true},
        {2303, 23, "IRPJ/CSLL", true},
        {2401, 24, "TARIFAS BANCÁRIAS", true},
        {2402, 24, "IOF", true},
        {3001, 30, "APLICAÇÕES FINANCEIRAS", true},
        {3002, 30, "RESGATES DE APLICAÇÕES", true},
        {3101, 31, "EMPRÉSTIMOS OBTIDOS", true},
        {3102, 31, "AMORTIZAÇÃO DE EMPRÉSTIMOS", true},
        {9001, 90, "TRANSFERÊNCIAS ENTRE CONTAS", true},
    };
    return list;
}

// Index 1 carries the neutral values 1.0 and 0.0, which leave a product or a sum as it was. No
// account refers to it: accounts outside the Foreign kind have no index at all.
const std::vector<Index>& indices() {
    static const std::vector<Index> list{
        {1, "REAL", "R$", 1.0, 0.0},
        {2, "DÓLAR COMERCIAL", "US$", 5.0, 0.006},
        {3, "EURO", "EUR", 5.45, 0.005},
    };
    return list;
}

// The lists are written out and not derived from companies(), so a new company stays out of reach
// even for GERENTE, who has all eight, until it is added here. Access to a main company does not
// bring its branches: KAVRO has 4 but not its branch 8.
const std::vector<UserPermission>& permissions() {
    static const std::vector<UserPermission> list{
        {"KAVRO", {1, 2, 3, 4, 6, 7}}, // the demo user: not companies 5 and 8
        {"GERENTE", {1, 2, 3, 4, 5, 6, 7, 8}},
        {"OPERADOR", {1, 2}},
    };
    return list;
}

// The pointers refer to string literals, which last as long as the program, so they may be kept
// without copying the text.
const std::vector<const char*>& businessPrefixes() {
    static const std::vector<const char*> list{
        "Distribuidora", "Comercial",  "Indústria",   "Transportes",  "Atacadista",
        "Metalúrgica",   "Papelaria",  "Auto Peças",  "Supermercado", "Construtora",
        "Farmácia",      "Laticínios", "Frigorífico", "Gráfica",      "Consultoria",
    };
    return list;
}

// With 15 prefixes, 20 surnames and 5 suffixes, one word from each list gives 15 x 20 x 5 = 1500
// different names.
const std::vector<const char*>& businessSurnames() {
    static const std::vector<const char*> list{
        "Silva",    "Souza",      "Oliveira", "Santos",  "Pereira",  "Almeida",  "Costa",
        "Ferreira", "Rodrigues",  "Lima",     "Gomes",   "Ribeiro",  "Carvalho", "Barbosa",
        "Araújo",   "Nascimento", "Moreira",  "Cardoso", "Teixeira", "Mendes",
    };
    return list;
}

// A caller that picks words by position gets other names once a list is reordered or extended in
// the middle.
const std::vector<const char*>& businessSuffixes() {
    static const std::vector<const char*> list{"Ltda", "S.A.", "ME", "EIRELI", "Ltda EPP"};
    return list;
}

} // namespace kavro::demo::catalog
