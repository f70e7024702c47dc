/*
 * Builds a fresh vector on each call, so a caller can append its own operations behind these
 * without affecting another service's declaration.
 */
#include "AppServerOperations.h"

#include "ServiceUnit.h"

namespace kavro::services {

std::vector<soap::OperationDeclaration> appServerOperations() {
    std::vector<soap::OperationDeclaration> operations;
    for (const char* name : {"AS_ApplyUpdates", "AS_GetRecords", "AS_DataRequest",
                             "AS_GetProviderNames", "AS_GetParams", "AS_RowRequest", "AS_Execute"})
        operations.push_back(operation(name));
    return operations;
}

} // namespace kavro::services
