#pragma once

// The frame of the program every backend runs in: handlers guarded so that an
// exception ends in the error box, the error box's and the last-resort
// report's texts, and the start-up steps with their exit code.

#include "vcl/exceptions.h"

#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace vcl {

// Runs a handler on behalf of the platform: an exception stops the handler
// where it was raised and is reported in the error box (one of another kind
// as "Excepción desconocida"); nothing crosses back into the platform.
void Guarded(const std::function<void()> &handler) noexcept;

// The message of any exception (UTF-8), and its class name: the program's
// own name for its exceptions, the compiler's for others.
std::string MessageOf(const std::exception &e);
std::string ClassNameOf(const std::exception &e);

// The error box's text: the message with a period appended unless its last
// character, as an unsigned code, is '.' or below (rules::ErrorBoxText).
std::string ErrorBoxText(const std::exception &e);

// The last-resort report of a failure before the message loop runs: its
// text "<class name>: <message>" under the caption "Error de la aplicación".
std::string LastResortText(const std::exception &e);

// The start-up steps (initialise, title, create the main form, run) in the
// program's frame: a failure is reported by the last-resort box and gives
// exit code 1, a normal end 0; the forms are destroyed either way.
int RunSteps(const std::function<void()> &steps);

// The application object as the program's frame sees it: every backend's
// TApplication is one (through vcl/form_list.h). There is one per process;
// the frame reports to the one made last.
class TApplicationBase
{
public:
    TApplicationBase(const TApplicationBase &) = delete;
    TApplicationBase &operator=(const TApplicationBase &) = delete;

    // The error box for an exception that escaped a handler.
    virtual void HandleException(const std::exception &e) = 0;
    // Ends the message loop once the messages already queued are handled.
    virtual void Terminate() = 0;
    // The end of the program: the forms the application owns are destroyed.
    virtual void DestroyForms() = 0;
    // Whether a form is the application's main form.
    virtual bool IsMainForm(const void *form) const = 0;

protected:
    TApplicationBase();
    ~TApplicationBase();
};

// The application object of the process; null before it is made.
TApplicationBase *CurrentApplication();

// Carried out by the backend this build draws with: the last-resort box.
namespace backend {
void ShowLastResortError(const std::exception &e);
} // namespace backend

} // namespace vcl
