#pragma once

#include "vcl/face.h"
#include "vcl/form_list.h"
#include "vcl/program.h"

#include <exception>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

class QApplication;
class QWidget;

namespace vcl {

class TForm;

// The application object (vcl/face.h). It holds no Qt object until a form
// is created, so it can live as a plain global. The program's icon (the
// resources' pictures under :/icon/, each named by its size) is loaded once
// the message loop runs, after the main form is shown, so that nobody waits
// for it to see the window.
class TApplication : public FormList<TForm>
{
public:
    void Initialize() { }
    std::string Title() const;
    void SetTitle(std::string_view title) { title_ = title; }

    void Run();
    void Terminate() override;
    void HandleException(const std::exception &e) override;
    void ShowException(const std::exception &e);

private:
    std::string title_;
};

extern TApplication Application;

void ShowMessage(std::string_view text);

// Sets up what the platform provides before the program's first statement:
// the look of the controls, Spanish standard button texts, the keyboard
// guard, and the desktop entry the windows belong to.
void InstallPlatform(QApplication &app);

// The Qt application and InstallPlatform around RunSteps.
int RunProgram(int argc, char *argv[], const std::function<void()> &steps);

} // namespace vcl
