/*
 * Holds five process-wide lists that tie data-set columns to JSON keys and value types.
 * buildFieldMap copies the constant tables into heap lists, the Campos accessors lend them out as
 * const pointers, and releaseFieldMap destroys them. Two lists are keyed by data-set column and
 * carry the JSON key inside the entry; the other three are keyed by the JSON key itself. Readers
 * must therefore know which kind they hold, and buildFieldMap has to run before them.
 */
#include "UDeDadosParaJSON.h"

#include <array>
#include <stdexcept>

namespace kavro::services::UDeDadosParaJSON {

// Both names are QString, so swapped arguments still compile: the data-set column comes first, the
// API key second.
TDeDadosParaJSON::TDeDadosParaJSON(const QString& ANomeColunaDataSet, const QString& ANomeColunaAPI,
                                   TJSONTipoCampo ATipoDoCampoJSon)
    : FNomeColunaDataSet(ANomeColunaDataSet)
    , FNomeColunaAPI(ANomeColunaAPI)
    , FTipoDoCampoJSON(ATipoDoCampoJSon) {}

// Takes ownership and appends, so the new entry's index is the old count(). Later additions may
// reallocate the vector: the entries' objects stay where they are, but a reference obtained from
// key() may dangle.
void FieldList::add(const QString& key, std::unique_ptr<TDeDadosParaJSON> object) {
    entries_.push_back({key, std::move(object)});
}

// Linear, case-sensitive scan. Entries that repeat an earlier key can be reached only by index.
// Test for -1 before passing the result to key(), object() or takeObject(), which throw on it.
qsizetype FieldList::indexOf(const QString& key) const {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].key == key)
            return static_cast<qsizetype>(i);
    }
    return -1;
}

std::unique_ptr<TDeDadosParaJSON> FieldList::takeObject(qsizetype index) {
    entry(index); // range check
    // Only the object leaves: the key and the slot stay, so count() and the other indexes do not
    // change, and a second take of the same index returns null.
    return std::move(entries_[static_cast<std::size_t>(index)].object);
}

// Slots survive with a null object, so a repeated call returns 0. With three entries of which one
// was taken, the first call returns 2.
int FieldList::freeObjects() {
    int freed = 0;
    for (Entry& e : entries_) {
        if (!e.object)
            continue;
        e.object.reset();
        ++freed;
    }
    return freed;
}

const FieldList::Entry& FieldList::entry(qsizetype index) const {
    // The index is signed so that indexOf's -1 is caught here instead of becoming a huge unsigned
    // subscript.
    if (index < 0 || index >= count())
        throw std::out_of_range("field list index out of range");
    return entries_[static_cast<std::size_t>(index)];
}

namespace {

// column becomes both the list key and the entry's data-set name; jsonKey becomes its API name.
// The VALOR row, for example, is found by indexOf with that column and gives TituloValor with type
// tpMoney.
struct TituloField {
    const char* column;
    const char* jsonKey;
    TJSONTipoCampo type;
};

// Keyed by the data-set column; an empty key where the JSON key has no source column.
constexpr TituloField titulo[] = {
    {"LOCAL_PAGAMENTO", "TituloLocalPagamento", tpString},
    {"CONTA_CORRENTE_DEFAULT", "CedenteContaNumero", tpString},
    {"DIGITO_CONTA_CORRENTE_DEFAULT", "CedenteContaNumeroDV", tpString},
    {"ID_ESPECIE_COBRANCA", "CedenteConvenioNumero", tpString},
    {"CODIGO_BANCO", "CedenteContaCodigoBanco", tpString},
    {"CNPJ_CLIENTE", "SacadoCPFCNPJ", tpString},
    {"EMAIL_FINANCEIRO", "SacadoEmail", tpString},
    {"ENDERECO_NUMERO_PLUGBOLETO", "SacadoEnderecoNumero", tpString},
    {"BAIRRO", "SacadoEnderecoBairro", tpString},
    {"CEP", "SacadoEnderecoCep", tpString},
    {"CIDADE", "SacadoEnderecoCidade", tpString},
    {"COMPLEMENTO_CEDENTE", "SacadoEnderecoComplemento", tpString},
    {"ENDERECO", "SacadoEnderecoLogradouro", tpString},
    {"SacadoEnderecoPais", "SacadoEnderecoPais", tpString},
    {"UF", "SacadoEnderecoUf", tpString},
    {"NOME_CLIENTE", "SacadoNome", tpString},
    {"SacadoTelefone", "SacadoTelefone", tpString},
    {"SacadoCelular", "SacadoCelular", tpString},
    {"DATA_EMISSAO", "TituloDataEmissao", tpString},
    {"DATA_VENCIMENTO", "TituloDataVencimento", tpString},
    {"NUMERO_TITULO_BANCO", "TituloNossoNumero", tpString},
    {"NUMERO_TITULO", "TituloNumeroDocumento", tpString},
    {"VALOR", "TituloValor", tpMoney},
    {"ACEITE_COBRANCA", "TituloAceite", tpString},
    {"TituloDocEspecie", "TituloDocEspecie", tpString},
    {"", "TituloCodDesconto", tpString},
    {"DATA_DESCONTO", "TituloDataDesconto", tpString},
    {"DESCONTO", "TituloValorDescontoTaxa", tpString},
    {"", "TituloCodDesconto2", tpString},
    {"", "TituloDataDesconto2", tpString},
    {"", "TituloValorDescontoTaxa2", tpString},
    {"", "TituloCodigoJuros", tpString},
    {"", "TituloDataJuros", tpString},
    {"", "TituloValorJuros", tpString},
    {"TituloCodigoMulta", "TituloCodigoMulta", tpString},
    {"TituloDataMulta", "TituloDataMulta", tpString},
    {"MULTA", "TituloValorMultaTaxa", tpString},
    {"TituloCodProtesto", "TituloCodProtesto", tpString},
    {"DIAS_PROTESTO", "TituloPrazoProtesto", tpString},
    {"", "TituloCodBaixaDevolucao", tpString},
    {"", "TituloPrazoBaixa", tpString},
    {"", "TituloSacadorAvalista", tpString},
    {"", "TituloSacadorAvalistaEndereco", tpString},
    {"", "TituloSacadorAvalistaCidade", tpString},
    {"", "TituloSacadorAvalistaCEP", tpString},
    {"", "TituloSacadorAvalistaUF", tpString},
    {"", "TituloInscricaoSacadorAvalista", tpString},
    {"", "TituloEmissaoBoleto", tpString},
    {"", "TituloCategoria", tpString},
    {"", "TituloPostagemBoleto", tpString},
    {"", "TituloCodEmissaoBloqueto", tpString},
    {"", "TituloOutrosAcrescimos", tpString},
    {"", "TituloInformacoesAdicionais", tpString},
    {"", "TituloInstrucoes", tpString},
    {"", "TituloParcela", tpString},
    {"", "TituloVariacaoCarteira", tpString},
    {"", "TituloCodigoReferencia", tpString},
    {"", "TituloTipoCobranca", tpString},
};

struct KeyField {
    const char* jsonKey;
    TJSONTipoCampo type;
};

constexpr KeyField cedente[] = {
    {"CedenteRazaoSocial", tpString},
    {"CedenteNomeFantasia", tpString},
    {"CedenteCPFCNPJ", tpString},
    {"CedenteEnderecoLogradouro", tpString},
    {"CedenteEnderecoNumero", tpString},
    {"CedenteEnderecoComplemento", tpString},
    {"CedenteEnderecoBairro", tpString},
    {"CedenteEnderecoCEP", tpString},
    {"CedenteEnderecoCidadeIBGE", tpString},
    {"CedenteTelefone", tpString},
    {"CedenteEmail", tpString},
};

constexpr KeyField conta[] = {
    {"ContaCodigoBanco", tpString},        {"ContaAgencia", tpString},
    {"ContaAgenciaDV", tpString},          {"ContaNumero", tpString},
    {"ContaNumeroDV", tpString},           {"ContaTipo", tpString},
    {"ContaCodigoBeneficiario", tpString}, {"ContaCodigoEmpresa", tpString},
    {"ContaValidacaoAtiva", tpBoolean},    {"ContaImpressaoAtualizada", tpBoolean},
};

// The API credentials' keys only: their values come from the agreement's data at run time.
constexpr KeyField convenio[] = {
    {"ConvenioNumero", tpString},
    {"ConvenioDescricao", tpString},
    {"ConvenioCarteira", tpString},
    {"ConvenioEspecie", tpString},
    {"ConvenioPadraoCNAB", tpString},
    {"ConvenioReiniciarDiariamente", tpBoolean},
    {"ConvenioNumeroRemessa", tpString},
    {"ConvenioUtilizaVan", tpBoolean},
    {"Conta", tpInteger},
    {"ConvenioDensidaDeRemessa", tpInteger},
    {"ConvenioApiId", tpString},
    {"ConvenioApiKey", tpString},
    {"ConvenioApiSecret", tpString},
    {"ConvenioEstacao", tpString},
    {"ConvenioNossoNumeroBanco", tpBoolean},
};

// The values double as subscripts of lists(), from Titulo = 0 to Convenio = 4, which makes
// ListCount 5. A new list goes before ListCount and needs its own assignment in buildFieldMap.
enum ListIndex { Titulo, Impressao, Cedente, Conta, Convenio, ListCount };

// The array is created, all null, on first use. No lock guards the pointers afterwards, so
// building and releasing must not overlap with readers.
std::array<std::unique_ptr<FieldList>, ListCount>& lists() {
    static std::array<std::unique_ptr<FieldList>, ListCount> instance;
    return instance;
}

template <std::size_t N> std::unique_ptr<FieldList> keyedByJsonKey(const KeyField (&fields)[N]) {
    auto list = std::make_unique<FieldList>();
    for (const KeyField& field : fields) {
        // Both name strings stay empty: a reader of these lists takes the JSON key from key(i),
        // not from NomeColunaAPI().
        list->add(QString::fromLatin1(field.jsonKey),
                  std::make_unique<TDeDadosParaJSON>(QString(), QString(), field.type));
    }
    return list;
}

} // namespace

// The pointer is borrowed: it dangles after releaseFieldMap, so fetch it again after a rebuild.
// The other four accessors work the same way.
const FieldList* CamposTitulo() {
    return lists()[Titulo].get();
}

const FieldList* CamposImpressao() {
    return lists()[Impressao].get();
}

const FieldList* CamposCedente() {
    return lists()[Cedente].get();
}

const FieldList* CamposConta() {
    return lists()[Conta].get();
}

const FieldList* CamposConvenio() {
    return lists()[Convenio].get();
}

void buildFieldMap() {
    auto& all = lists();
    // The Titulo slot alone stands for the built state of the whole map.
    if (all[Titulo])
        return;

    auto tituloList = std::make_unique<FieldList>();
    for (const TituloField& field : titulo) {
        const QString column = QString::fromLatin1(field.column);
        tituloList->add(column, std::make_unique<TDeDadosParaJSON>(
                                    column, QString::fromLatin1(field.jsonKey), field.type));
    }

    // A single entry, keyed by its column as in the Titulo list, but with an integer value.
    auto impressao = std::make_unique<FieldList>();
    const QString tipoImpressao = QStringLiteral("TIPO_IMPRESSAO_PLUGBOLETO");
    impressao->add(tipoImpressao, std::make_unique<TDeDadosParaJSON>(
                                      tipoImpressao, QStringLiteral("TipoImpressao"), tpInteger));

    all[Titulo] = std::move(tituloList);
    all[Impressao] = std::move(impressao);
    all[Cedente] = keyedByJsonKey(cedente);
    all[Conta] = keyedByJsonKey(conta);
    all[Convenio] = keyedByJsonKey(convenio);
}

// Null slots are skipped, so this may run before any build or twice in a row. Afterwards the
// Titulo slot is null again and buildFieldMap can build anew.
void releaseFieldMap() {
    for (std::unique_ptr<FieldList>& list : lists()) {
        if (!list)
            continue;
        list->freeObjects();
        list.reset();
    }
}

} // namespace kavro::services::UDeDadosParaJSON
