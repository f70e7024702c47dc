/*
 * Defines the invoice record returned by the list query, its array type and the namespaces used to
 * register them.
 */
#pragma once

// Client declarations of the application server's received-invoice service (ISDM).

#include "ServiceUnit.h"
#include "soap/DataContract.h"

namespace kavro::services::WS_MDE {

// One line per property, read by KAVRO_DATA_CONTRACT below. The three dates are text and reach the
// caller unparsed. chave and cnpj are text too, which keeps leading zeros and digit strings too
// long for an integer. The three qint32 properties end at 2147483647 and have no state for a
// missing value other than a number.
#define KAVRO_NFE_STRUCT_PROPERTIES(P)                                                             \
    P(QString, chave, soap::NoFlags)                                                               \
    P(QString, situacao, soap::NoFlags)                                                            \
    P(QString, serie, soap::NoFlags)                                                               \
    P(QString, dtautorizacao, soap::NoFlags)                                                       \
    P(QString, dtemissao, soap::NoFlags)                                                           \
    P(QString, dtcancelamento, soap::NoFlags)                                                      \
    P(QString, docdestinatario, soap::NoFlags)                                                     \
    P(QString, nomedestinatario, soap::NoFlags)                                                    \
    P(QString, cnpj, soap::NoFlags)                                                                \
    P(qint32, nnf, soap::NoFlags)                                                                  \
    P(qint32, codnf, soap::NoFlags)                                                                \
    P(QString, xmldestinatario, soap::NoFlags)                                                     \
    P(qint32, eventos, soap::NoFlags)                                                              \
    P(QString, email, soap::NoFlags)

class NFeStruct : public soap::Remotable {
    KAVRO_DATA_CONTRACT(NFeStruct, soap::Remotable, KAVRO_NFE_STRUCT_PROPERTIES)
};

KAVRO_OBJECT_ARRAY(NFeStructArray, NFeStruct);

// Operations are registered under the first namespace and data types under the second, which is
// the first without its -ISDM suffix. The two are not interchangeable, because the receiver tells
// XML names apart by namespace as well.
inline constexpr QLatin1String InterfaceNamespace{"urn:U_SDM-ISDM"};
inline constexpr QLatin1String ContractNamespace{"urn:U_SDM"};

void registerUnit(const UnitContext& context);

} // namespace kavro::services::WS_MDE
