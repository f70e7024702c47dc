#pragma once

namespace app {

// Destroys the application object with the windows and the QApplication it owns. Only for a
// library being unloaded (dlclose) while Qt is still alive: at process exit the object is left
// alone on purpose (see Application::instance()).
void destroyApplication();

} // namespace app
