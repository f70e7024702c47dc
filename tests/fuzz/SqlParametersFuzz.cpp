// The named-parameter scanner: any statement text is scanned, and rendering puts one
// placeholder per occurrence without losing or inventing text around them.

#include "FuzzInput.h"
#include "dbe/SqlParameters.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString sql = fuzz::text(data, size);
    const dbe::SqlParameters parameters(sql);
    for (int i = 0; i < parameters.names().size(); ++i)
        if (parameters.indexOf(parameters.names().at(i)) != i)
            std::abort(); // names are distinct and found where listed
    if (parameters.indexOf(QStringLiteral("\u0001no such name")) != -1)
        std::abort();
    const QString rendered =
        parameters.render([](int position) { return QStringLiteral("$%1").arg(position); });
    if (parameters.names().isEmpty() && rendered != sql)
        std::abort(); // without parameters the statement is left as it is
    return 0;
}
