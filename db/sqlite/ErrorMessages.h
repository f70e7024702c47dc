#pragma once

#include <QString>

namespace kavro::sqlite_server {

// The message a user sees for a raw SQLite engine error text (kavro_mensagem_erro). Texts that
// are not engine errors, such as messages raised by triggers, come back unchanged.
QString userMessageForEngineError(const QString& raw);

} // namespace kavro::sqlite_server
