/*
 * Generates the response envelope's classes from one property list, so units that expand it get
 * the same members without sharing a class. The list hands each property's type, name and flags to
 * the macro passed as P; the declaring macro feeds that list to the data-contract macro.
 */
#pragma once

#include "soap/DataContract.h"

// The response envelope every freight-management operation returns. Each of the four freight
// units declares its own pair, as the services' schemas do.
#define KAVRO_RETORNO_OF_BOOLEAN_PROPERTIES(P)                                                     \
    P(qint32, CodigoMensagem, soap::Optional)                                                      \
    P(QString, DataRetorno, soap::Optional | soap::Nillable)                                       \
    P(QString, Mensagem, soap::Optional | soap::Nillable)                                          \
    P(bool, Objeto, soap::Optional)                                                                \
    P(bool, Status, soap::Optional)

// The derived class adds no properties and inherits the five of its base. The expansion ends
// without a semicolon, which the place of use supplies.
#define KAVRO_DECLARE_RETORNO_OF_BOOLEAN()                                                         \
    class RetornoOfboolean2 : public soap::Remotable {                                             \
        KAVRO_DATA_CONTRACT(RetornoOfboolean2, soap::Remotable,                                    \
                            KAVRO_RETORNO_OF_BOOLEAN_PROPERTIES)                                   \
    };                                                                                             \
    class RetornoOfboolean : public RetornoOfboolean2 {                                            \
        KAVRO_DATA_CONTRACT(RetornoOfboolean, RetornoOfboolean2, KAVRO_NO_PROPERTIES)              \
    }
