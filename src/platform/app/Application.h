#pragma once

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>

namespace app {

// The library's application object. It makes sure a QApplication exists (creating one only
// when the host has none), owns the library's windows until unload, and routes every exception
// that leaves an event handler: a silent abort shows nothing, anything else goes to the
// installed handler or, before one is installed, to a standard error box. Qt itself never sees
// an exception.
class Application {
public:
    using ExceptionHandler = std::function<void(QObject* sender, const std::exception& error)>;

    static Application& instance();

    // Creates the QApplication when the process has none yet.
    void ensureQApplication();

    void setExceptionHandler(ExceptionHandler handler) { handler_ = std::move(handler); }
    bool hasExceptionHandler() const { return bool(handler_); }

    // Shows `error` the way the library shows unhandled errors. Never throws.
    void handleException(QObject* sender, std::exception_ptr error) noexcept;

    // Runs an event handler inside the guard.
    template <typename Fn> void runGuarded(QObject* sender, Fn&& fn) noexcept {
        try {
            std::forward<Fn>(fn)();
        } catch (...) {
            handleException(sender, std::current_exception());
        }
    }

    // Windows owned by the application object are destroyed at unload (or earlier by their
    // own code); the list only keeps track.
    void own(QWidget* window);
    QList<QWidget*> ownedWindows() const;
    // Destroys every owned window still alive; then the QApplication if the library made it.
    void destroyOwned();

private:
    Application() = default;

    ExceptionHandler handler_;
    QList<QPointer<QWidget>> owned_;
    std::unique_ptr<QApplication> ownQApplication_;
};

// Wraps an event handler so that it runs inside the application object's guard:
//   connect(button, &QPushButton::clicked, this, app::guarded(this, [this] { ... }));
template <typename Fn> auto guarded(QObject* sender, Fn fn) {
    return [sender, fn = std::move(fn)](auto&&... args) mutable {
        Application::instance().runGuarded(sender, [&] {
            // Handlers may ignore the signal's arguments (a click's "checked" flag).
            if constexpr (std::is_invocable_v<Fn&, decltype(args)...>)
                fn(args...);
            else
                fn();
        });
    };
}

} // namespace app
