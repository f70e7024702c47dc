#pragma once

// Client declarations of the PamCard generic transaction service (WSTransacional).

#include "ServiceUnit.h"
#include "soap/DataContract.h"

namespace kavro::services::WS_PamCard {

#define KAVRO_FIELD_TO_PROPERTIES(P)                                                               \
    P(QString, key, soap::Optional | soap::Unqualified)                                            \
    P(QString, value, soap::Optional | soap::Unqualified)

class fieldTO : public soap::Remotable {
    KAVRO_DATA_CONTRACT(fieldTO, soap::Remotable, KAVRO_FIELD_TO_PROPERTIES)
};

// The service's response is the bare list of fields.
KAVRO_OBJECT_ARRAY(responseTO, fieldTO);

#define KAVRO_REQUEST_TO_PROPERTIES(P)                                                             \
    P(QString, context, soap::Optional | soap::Unqualified)                                        \
    P(responseTO, fields, soap::Optional | soap::Unbounded | soap::Nillable | soap::Unqualified)

class requestTO : public soap::Remotable {
    KAVRO_DATA_CONTRACT(requestTO, soap::Remotable, KAVRO_REQUEST_TO_PROPERTIES)
};

// Item element of field lists, on the request and in the result of execute.
inline constexpr QLatin1String FieldsItemName{"fields"};

void registerUnit(const UnitContext& context);

} // namespace kavro::services::WS_PamCard
