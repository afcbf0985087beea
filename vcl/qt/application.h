#pragma once

#include "vcl/exceptions.h"

#include <QIcon>
#include <QPointer>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

class QApplication;
class QWidget;

namespace vcl {

class TForm;

// The application object: title, forms, message loop and the error box.
// One per process, `Application`; it holds no Qt object until a form is
// created, so it can live as a plain global.
class TApplication
{
public:
    // Runs the initialisation hook; none is installed, so this changes nothing.
    void Initialize() { }

    // Caption of the message box and of the error box. Until a start-up sets
    // it, it is the name of the program's executable.
    QString Title() const;
    void SetTitle(const QString &title) { title_ = title; }

    // The icon of the taskbar button, the task switcher and the title bars.
    // Loaded once the message loop runs, after the main form is shown, so that
    // nobody waits for it to see the window.
    void SetIconLoader(std::function<QIcon()> load) { iconLoader_ = std::move(load); }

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

    // Destroys the forms the application owns (the end of the program).
    void DestroyForms();

    // Reports an exception that escaped a handler: releases the mouse capture
    // and shows the error box.
    void HandleException(const std::exception &e);

    // The error box: the message with a period appended when its last
    // character's code is above that of '.', the error icon, one OK button.
    void ShowException(const std::exception &e);

private:
    void Adopt(std::unique_ptr<TForm> form);

    QString title_;
    std::function<QIcon()> iconLoader_;
    std::vector<std::unique_ptr<TForm>> forms_;
    TForm *mainForm_ = nullptr;
};

extern TApplication Application;

// The message box: caption the application title, the text as it stands, no
// icon, one button "Aceptar" that Enter and Esc both press. Modal; returns
// once it is closed, with the focus back where it was.
void ShowMessage(std::string_view text);

// The error box text for a message: "." appended when the last character's
// code, as an unsigned byte, is above that of '.'.
QString ErrorBoxText(const QString &message);

// Runs a handler on behalf of Qt: an exception stops the handler where it was
// raised and is reported in the error box; nothing crosses back into Qt.
void Guarded(const std::function<void()> &handler) noexcept;

// Sets up what the platform provides before the program's first statement:
// the look of the controls and Spanish standard button texts.
void InstallPlatform(QApplication &app);

// The message of any exception, and its class name for the last-resort report.
QString MessageOf(const std::exception &e);
QString ClassNameOf(const std::exception &e);

// The report of a failure before the message loop runs: a box titled
// "Error de la aplicación" with the exception's class name and message.
void ShowLastResortError(const std::exception &e);

// The process around the program's start-up steps: the Qt application and
// what the platform sets up, then `steps` (initialise, title, create the main
// form, run). A failure before the message loop is reported by the
// last-resort box and gives exit code 1; a normal end gives 0. The forms are
// destroyed before the application object goes.
int RunProgram(int argc, char *argv[], const std::function<void()> &steps);

} // namespace vcl
