#pragma once

#include "vcl/face.h"
#include "vcl/form_list.h"
#include "vcl/program.h"

#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace vcl {

class TForm;

// The application object (vcl/face.h) of a page. The browser runs the
// message loop: Run shows the main form and leaves the program's start-up
// with the page alive; the page's events come back in through the functions
// page_library.js calls.
class TApplication : public FormList<TForm>
{
public:
    void Initialize() { }
    std::string Title() const { return title_.empty() ? std::string("quenvaro") : title_; }
    void SetTitle(std::string_view title) { title_ = title; }

    void Run();
    // The page cannot close itself: the form goes away at once, and once the
    // handler that asked has ended the forms are destroyed and the page says
    // that the program has ended.
    void Terminate() override;
    bool Terminated() const { return terminated_; }
    void HandleException(const std::exception &e) override { ShowException(e); }
    void ShowException(const std::exception &e);

private:
    std::string title_;
    bool terminated_ = false;
};

extern TApplication Application;

// The box waits for its answer with the program's stack kept aside, so the
// handler goes on after it as on the desktop.
void ShowMessage(std::string_view text);

int RunProgram(int argc, char *argv[], const std::function<void()> &steps);

} // namespace vcl
