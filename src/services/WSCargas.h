/*
 * Declares the C++ types behind the load service's data contracts, the CLR namespaces they are
 * registered under and the registerUnit entry point. Property lists are macros that take another
 * macro P and apply it once per property with type, name and flags. Contract classes come in
 * pairs: the one ending in 2 holds any properties, and the one derived from it adds none.
 */
#pragma once

// Client declarations of the freight-management load service (ICargas).

#include "RetornoEnvelope.h"
#include "ServiceUnit.h"
#include "soap/DataContract.h"

#include <QObject>

namespace kavro::services::WSCargas {
// Q_ENUM_NS below needs this: it gives the namespace a meta-object, and moc must process this
// header.
Q_NAMESPACE

enum class TipoTomador {
    // Values run implicitly from 0 here to 6 for Outros. Q_ENUM_NS exposes the identifiers as
    // text, so renaming one changes what the meta-object reports.
    NaoInformado,
    Remetente,
    Expedidor,
    Recebedor,
    Destinatario,
    Intermediario,
    Outros,
};
Q_ENUM_NS(TipoTomador)

KAVRO_DECLARE_RETORNO_OF_BOOLEAN();

KAVRO_SCALAR_ARRAY(ArrayOfint, qint32);

// Optional and Nillable are separate flags: Itens carries both, while the total carries only
// Optional.
#define KAVRO_PAGINACAO_OF_INT_PROPERTIES(P)                                                       \
    P(ArrayOfint, Itens, soap::Optional | soap::Nillable)                                          \
    P(qint32, NumeroTotalDeRegistro, soap::Optional)

class PaginacaoOfint2 : public soap::Remotable {
    KAVRO_DATA_CONTRACT(PaginacaoOfint2, soap::Remotable, KAVRO_PAGINACAO_OF_INT_PROPERTIES)
};
class PaginacaoOfint : public PaginacaoOfint2 {
    KAVRO_DATA_CONTRACT(PaginacaoOfint, PaginacaoOfint2, KAVRO_NO_PROPERTIES)
};

// The properties of these three come from the service's schema, which is not part of this build.
class ComponenteAdicional2 : public soap::Remotable {
    KAVRO_DATA_CONTRACT(ComponenteAdicional2, soap::Remotable, KAVRO_NO_PROPERTIES)
};
class ComponenteAdicional : public ComponenteAdicional2 {
    KAVRO_DATA_CONTRACT(ComponenteAdicional, ComponenteAdicional2, KAVRO_NO_PROPERTIES)
};
class ICMS2 : public soap::Remotable {
    KAVRO_DATA_CONTRACT(ICMS2, soap::Remotable, KAVRO_NO_PROPERTIES)
};
class ICMS : public ICMS2 {
    KAVRO_DATA_CONTRACT(ICMS, ICMS2, KAVRO_NO_PROPERTIES)
};
class ISS2 : public soap::Remotable {
    KAVRO_DATA_CONTRACT(ISS2, soap::Remotable, KAVRO_NO_PROPERTIES)
};
class ISS : public ISS2 {
    KAVRO_DATA_CONTRACT(ISS, ISS2, KAVRO_NO_PROPERTIES)
};

// The element type is the complex-type class of the pair, as with the ICMS and ISS properties
// below.
KAVRO_OBJECT_ARRAY(ArrayOfComponenteAdicional, ComponenteAdicional2);

#define KAVRO_FRETE_VALOR_PROPERTIES(P)                                                            \
    P(ArrayOfComponenteAdicional, ComponentesAdicionais, soap::Optional | soap::Nillable)          \
    P(soap::TXSDecimal, FreteFilialEmissora, soap::Optional)                                       \
    P(soap::TXSDecimal, FreteProprio, soap::Optional)                                              \
    P(ICMS2, ICMS, soap::Optional | soap::Nillable)                                                \
    P(ISS2, ISS, soap::Optional | soap::Nillable)                                                  \
    P(soap::TXSDecimal, ValorAReceberSemImpostoIncluso, soap::Optional)                            \
    P(soap::TXSDecimal, ValorPrestacaoServico, soap::Optional)                                     \
    P(soap::TXSDecimal, ValorTotalAReceber, soap::Optional)

// The property named ICMS has type ICMS2, and likewise for ISS. Outside this class the same two
// names mean the element classes.
class FreteValor2 : public soap::Remotable {
    KAVRO_DATA_CONTRACT(FreteValor2, soap::Remotable, KAVRO_FRETE_VALOR_PROPERTIES)
};
class FreteValor : public FreteValor2 {
    KAVRO_DATA_CONTRACT(FreteValor, FreteValor2, KAVRO_NO_PROPERTIES)
};

// CLR namespaces the unit's data contracts are declared in.
inline constexpr QLatin1String FreteClrNamespace{"Dominio.ObjetosDeValor.Embarcador.Frete"};
// These are not XML namespaces yet: registerUnit passes each through dataContractNamespace first.
inline constexpr QLatin1String PaginacaoClrNamespace{"Dominio.ObjetosDeValor.WebService"};
inline constexpr QLatin1String EnumeradoresClrNamespace{
    "Dominio.ObjetosDeValor.Embarcador.Enumeradores"};

void registerUnit(const UnitContext& context);

} // namespace kavro::services::WSCargas
