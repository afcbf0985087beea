#pragma once

// A driver for a window that runs in another process (the Windows window
// under Wine): each action and each look at the window is a line to the
// process and a line back. What the window shows is read once per action.

#include "window_driver.h"

#include <cstdio>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace behaviour {

class RemoteDriver : public WindowDriver
{
public:
    // Starts `command` (a program and its arguments) with pipes to and from it.
    explicit RemoteDriver(const std::vector<std::string> &command);
    ~RemoteDriver() override;

    void Restart() override;
    std::vector<std::string> ControlNames() const override;
    void SetBoxAnswer(BoxAnswer answer) override;
    std::vector<ShownBox> TakeBoxes() override;
    void Click(int control) override;
    void Press(model::Key key, unsigned modifiers, char16_t character) override;
    void Type(char16_t character) override;
    void Paste(const std::u16string &text) override;
    void Commit(const std::u16string &text, bool composed) override;
    bool Drop(const std::u16string &text) override;
    void Hold(model::Key key, unsigned modifiers, char16_t character, int repeats) override;
    bool Closed() const override;
    bool Enabled(int control) const override;
    bool Checked(int control) const override;
    std::u16string Text(int control) const override;
    bool LabelEnabled(int control) const override;
    int Focus() const override;
    Caret CaretOf(int control) const override;

private:
    struct ControlState
    {
        bool enabled, checked, labelEnabled;
        Caret caret;
        std::u16string text;
    };
    struct State
    {
        bool closed;
        int focus;
        std::vector<ControlState> controls;
    };
    std::string Ask(const std::string &command) const;
    void Act(const std::string &command);
    const State &Now() const;

    pid_t child_ = -1;
    FILE *to_ = nullptr;
    FILE *from_ = nullptr;
    mutable std::optional<State> state_;
};

} // namespace behaviour
