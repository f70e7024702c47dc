#pragma once

#include <memory>
#include <utility>

namespace forms {

// Releases a window of the form family: its destruction event runs before any destructor.
template <class Form> struct FormDeleter {
    void operator()(Form* form) const {
        form->beforeDestruction();
        delete form;
    }
};

template <class Form> using FormPtr = std::unique_ptr<Form, FormDeleter<Form>>;

// Makes a window and runs its creation event once the whole object exists, as the platform's
// forms do (FormWindow.h). The pointer owns the window: to hand it to a Qt parent instead,
// release() it; the destruction event then runs only when the window goes by deleteLater().
template <class Form, class... Args> FormPtr<Form> createForm(Args&&... args) {
    FormPtr<Form> form(new Form(std::forward<Args>(args)...));
    form->afterConstruction();
    return form;
}

} // namespace forms
