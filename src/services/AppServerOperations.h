#pragma once

#include "soap/InterfaceDeclaration.h"

#include <vector>

namespace kavro::services {

// The application server's data-provider operations that both of its services (ISDMCep, ISDM)
// begin with. Their signatures belong to the application server's contract, not to this build.
std::vector<soap::OperationDeclaration> appServerOperations();

} // namespace kavro::services
