#pragma once

#include "vcl/exceptions.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {

class TForm;

// The application object: title, forms, message loop and the error box.
// One per process, `Application`.
class TApplication
{
public:
    // Runs the initialisation hook; none is installed, so this changes nothing.
    void Initialize() { }

    // Caption of the message box and of the error box. Until a start-up sets
    // it, it is the name of the program's executable.
    std::string Title() const;
    void SetTitle(std::string_view title) { title_ = title; }

    // Builds a form of class T owned by the application and stores it in
    // `ref`; the first form created becomes the main form. When the
    // constructor throws, `ref` stays null and the exception goes on.
    template<typename T>
    void CreateForm(T *&ref)
    {
        ref = nullptr;
        auto form = std::make_unique<T>();
        ref = form.get();
        Adopt(std::move(form));
    }

    TForm *MainForm() const { return mainForm_; }

    // Shows the main form and runs the message loop until Terminate.
    void Run();

    // Asks the message loop to end once the messages already queued are handled.
    void Terminate();
    bool Terminated() const { return terminated_; }
    // After a modal loop of the system's (a menu's): asks again if it took the
    // request to end for itself.
    void RenewTermination();

    // Handles every message waiting, as the message loop does, and returns.
    void ProcessMessages();

    // Destroys the forms the application owns (the end of the program).
    void DestroyForms();

    // Reports an exception that escaped a handler: releases the mouse capture
    // and shows the error box.
    void HandleException(const std::exception &e);

    // The error box: the message with a period appended when its last
    // character's code is above that of '.', the error icon, one button.
    void ShowException(const std::exception &e);

private:
    void Adopt(std::unique_ptr<TForm> form);
    // One message through the form's keyboard rules, then to its window.
    void Handle(void *message);

    std::string title_;
    std::vector<std::unique_ptr<TForm>> forms_;
    TForm *mainForm_ = nullptr;
    bool terminated_ = false;
    bool terminationAsked_ = false;
};

extern TApplication Application;

// The message box: caption the application title, the text as it stands, no
// icon, one button "Aceptar" that Enter and Esc both press. Modal; returns
// once it is closed, with the focus back where it was.
void ShowMessage(std::string_view text);

// Runs a handler on behalf of the system: an exception stops the handler
// where it was raised and is reported in the error box; nothing crosses back
// into the system.
void Guarded(const std::function<void()> &handler) noexcept;

// The message of any exception (UTF-8), and its class name for the
// last-resort report.
std::string MessageOf(const std::exception &e);
std::string ClassNameOf(const std::exception &e);

// The report of a failure before the message loop runs: a box titled
// "Error de la aplicación" with the exception's class name and message.
void ShowLastResortError(const std::exception &e);

// The process around the program's start-up steps (initialise, title, create
// the main form, run). A failure before the message loop is reported by the
// last-resort box and gives exit code 1; a normal end gives 0. The forms are
// destroyed before the application object goes.
int RunProgram(const std::function<void()> &steps);

} // namespace vcl
