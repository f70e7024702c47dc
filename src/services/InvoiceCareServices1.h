#pragma once

// Client declarations of the InvoiceCare invoice-data service (InvoiceCareServicesSoap).

#include "ServiceUnit.h"
#include "soap/TypeDescriptor.h"

namespace kavro::services::InvoiceCareServices1 {

// The services' results are XML documents carried as wide strings.
const soap::TypeDescriptor& ObterDadosNFeResult();
const soap::TypeDescriptor& ObterListagemNFeResult();

void registerUnit(const UnitContext& context);

} // namespace kavro::services::InvoiceCareServices1
