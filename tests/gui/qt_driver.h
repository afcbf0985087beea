/*
 * Puts the Qt form behind the behaviour::WindowDriver interface, so that the shared scenarios and
 * the random user can act on it. Controls are addressed by number, which At() turns into a widget
 * by indexing controls_.
 */
#pragma once

// The behaviour suite's driver for the Qt backend: the real window, offscreen,
// driven through QTest as a user would, boxes answered from a timer.

#include "behaviour/window_driver.h"
#include "gui_fixture.h"

#include <memory>

class QtDriver : public behaviour::WindowDriver
{
public:
    void Restart() override;
    std::vector<std::string> ControlNames() const override;
    void SetBoxAnswer(behaviour::BoxAnswer answer) override;
    std::vector<behaviour::ShownBox> TakeBoxes() override;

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
    behaviour::Caret CaretOf(int control) const override;

private:
    // There is no range check: control must lie between 0 and controls_.size() - 1, and a negative
    // one would wrap to a huge index.
    QWidget *At(int control) const { return controls_[static_cast<std::size_t>(control)]; }
    QWidget *KeyTarget() const;

    BoxAnswerer boxes_;
    // Owns the window; declared after boxes_, hence destroyed before it.
    std::unique_ptr<TF_parametrosCelula> form_;
    std::vector<QWidget *> controls_;
};
