/*
 * Defines the address record returned by the postal-code lookups, its array type and the two
 * namespaces that registerUnit registers them under.
 */
#pragma once

// Client declarations of the application server's postal-code service (ISDMCep).

#include "ServiceUnit.h"
#include "soap/DataContract.h"

namespace kavro::services::WS_CEP {

// The list is handed to KAVRO_DATA_CONTRACT, so a new property needs one line here and nothing in
// the class. The codes are text, which keeps a leading zero as in 01001.
#define KAVRO_CEP_STRUCT_PROPERTIES(P)                                                             \
    P(QString, cod_munic, soap::NoFlags)                                                           \
    P(QString, cep, soap::NoFlags)                                                                 \
    P(QString, endereco, soap::NoFlags)                                                            \
    P(QString, uf, soap::NoFlags)                                                                  \
    P(QString, nome_munic, soap::NoFlags)                                                          \
    P(QString, bairro, soap::NoFlags)

class CepStruct : public soap::Remotable {
    KAVRO_DATA_CONTRACT(CepStruct, soap::Remotable, KAVRO_CEP_STRUCT_PROPERTIES)
};

KAVRO_OBJECT_ARRAY(CepStructArray, CepStruct);

// Operations and data types have separate namespaces; the first is also the stem of the SOAP
// action.
inline constexpr QLatin1String InterfaceNamespace{"urn:U_SDM-ISDMCep"};
inline constexpr QLatin1String ContractNamespace{"urn:ActionWebService"};

void registerUnit(const UnitContext& context);

} // namespace kavro::services::WS_CEP
