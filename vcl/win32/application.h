#pragma once

#include "vcl/face.h"
#include "vcl/form_list.h"
#include "vcl/program.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {

class TForm;

// The application object (vcl/face.h) over the system's message loop. The
// program's icon is the resource MAINICON.
class TApplication : public FormList<TForm>
{
public:
    void Initialize() { }
    std::string Title() const;
    void SetTitle(std::string_view title) { title_ = title; }

    void Run();
    void Terminate() override;
    bool Terminated() const { return terminated_; }
    // After a modal loop of the system's (a menu's): asks again if it took the
    // request to end for itself.
    void RenewTermination();

    // Handles every message waiting, as the message loop does, and returns.
    void ProcessMessages();

    void DestroyForms() override;
    void HandleException(const std::exception &e) override;
    void ShowException(const std::exception &e);

private:
    // One message through the form's keyboard rules, then to its window.
    void Handle(void *message);

    std::string title_;
    bool terminated_ = false;
    bool terminationAsked_ = false;
};

extern TApplication Application;

void ShowMessage(std::string_view text);

// RunSteps; the system needs nothing set up first.
int RunProgram(int argc, char *argv[], const std::function<void()> &steps);

} // namespace vcl
