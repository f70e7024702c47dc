/*
 * Shows a form modeless at once, or modal after comparing two clocks. The clocks are passed in as
 * functions, so a caller can substitute its own.
 */
#include "library/ExibeFormulario.h"

#include "app/MessageBox.h"
#include "base/OleDate.h"
#include "data/U_Datamodule_Library.h"

#include <QDateTime>
#include <memory>

namespace library {

// Nothing is read here; each lambda reads its clock when ExibeFormulario calls it.
Clocks systemClocks() {
    return {[] { return base::toOleDate(DataServidor()); },
            [] { return base::toOleDate(QDateTime::currentDateTime()); }};
}

} // namespace library

void ExibeFormulario(QDialog* Form, bool Modal, const library::Clocks& clocks) {
    const double server = clocks.server();
    const double local = clocks.local();

    if (!Modal) {
        // Closing only hides it; the application object destroys it at unload.
        Form->setAttribute(Qt::WA_DeleteOnClose, false);
        Form->show();
        return;
    }

    const std::unique_ptr<QDialog> owned(Form); // freed whether shown or not
    const double limit = library::maxClockDifferenceDays;
    // Exactly three hours still passes: server 10.0 and local 10.125 open the form, while local
    // 10.25 gives the warning.
    if (server - limit > local || server + limit < local) {
        app::showMessage(app::MessageIcon::Warning,
                         QStringLiteral("Data/hora do servidor é muito diferente do computador "
                                        "local."),
                         {app::MessageButton::Ok});
    } else {
        Form->exec();
    }
}
