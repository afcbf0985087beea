/*
 * Runs a window in a child process and drives it over two pipes, a line out for each request and a
 * line or more back. Actions drop the cached state before they send their command; looks go
 * through Now, which fetches the state of the whole window once and answers from the cache until
 * the next action. Replies carry no mark of the request they belong to, so each must be read to
 * its end before the next command goes out. The destructor ends the child by closing its input and
 * then waits for it.
 */
#include "remote_driver.h"

#include "wire.h"

#include <csignal>
#include <cstdlib>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves this declaration to the program; it is passed on so that the child inherits the
// suite's environment.
extern char **environ;

namespace behaviour {

namespace {

// A trailing separator adds no part and an empty string gives none, but neighbouring separators
// give an empty part: "a,,b," becomes "a", "" and "b".
std::vector<std::string> Split(const std::string &s, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(s);
    while (std::getline(in, part, separator))
        parts.push_back(part);
    return parts;
}

} // namespace

RemoteDriver::RemoteDriver(const std::vector<std::string> &command)
{
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0)
        throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
    // The child runs these actions in order, so the pipe ends are closed only after their copies
    // stand at 0 and 1. A child that kept toChild[1] would hold its own input open and never see
    // it end.
    for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]})
        posix_spawn_file_actions_addclose(&actions, fd);
    std::vector<char *> argv;
    // The pointers lead into the strings of `command`, which outlive the call.
    for (const std::string &a : command)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    // Returns an error number and does not set errno. A program that cannot be run may also show
    // only as a child that exits at once, which the first Ask then meets as end of output.
    if (posix_spawnp(&child_, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("cannot start " + command.front());
    posix_spawn_file_actions_destroy(&actions);
    // With fromChild[1] still open here, reading would block after the child's death where it
    // should give EOF.
    close(toChild[0]);
    close(fromChild[1]);
    to_ = fdopen(toChild[1], "w");
    from_ = fdopen(fromChild[0], "r");
}

RemoteDriver::~RemoteDriver()
{
    if (to_)
        std::fclose(to_); // end of input: the window closes and the process ends
    if (from_)
        std::fclose(from_);
    if (child_ > 0) {
        int status = 0;
        // Reaps the child. This has to follow the closing of to_, since a child still waiting for
        // commands would not end.
        waitpid(child_, &status, 0);
    }
}

std::string RemoteDriver::Ask(const std::string &command) const
{
    std::fputs(command.c_str(), to_);
    std::fputc('\n', to_);
    // A stream on a pipe is fully buffered: without the flush the command could stay here while
    // both processes wait to read.
    std::fflush(to_);
    std::string line;
    for (int c = std::fgetc(from_); c != '\n'; c = std::fgetc(from_)) {
        if (c == EOF)
            throw std::runtime_error("the window's process ended at \"" + command + "\"");
        // Windows text output ends lines with "\r\n"; a carriage return left in would make "ok"
        // compare unequal.
        if (c != '\r')
            line += static_cast<char>(c);
    }
    return line;
}

void RemoteDriver::Act(const std::string &command)
{
    // Dropped before the command is sent, so that no stale state survives even when Ask throws.
    state_.reset();
    if (Ask(command) != "ok")
        throw std::runtime_error("the window's process did not understand \"" + command + "\"");
}

void RemoteDriver::Restart()
{
    Act(std::string(1, wire::command::kRestart));
}

std::vector<std::string> RemoteDriver::ControlNames() const
{
    std::vector<std::string> names = Split(Ask(std::string(1, wire::command::kNames)), ' ');
    names.erase(names.begin()); // "names"
    return names;
}

// The agent reads the suite's answers by number.
static_assert(static_cast<int>(BoxAnswer::ClickButton)
                      == static_cast<int>(wire::BoxAnswer::ClickButton)
              && static_cast<int>(BoxAnswer::Enter) == static_cast<int>(wire::BoxAnswer::Enter)
              && static_cast<int>(BoxAnswer::Escape) == static_cast<int>(wire::BoxAnswer::Escape)
              && static_cast<int>(BoxAnswer::Space) == static_cast<int>(wire::BoxAnswer::Space)
              && static_cast<int>(BoxAnswer::CloseBox)
                         == static_cast<int>(wire::BoxAnswer::CloseBox));

void RemoteDriver::SetBoxAnswer(BoxAnswer answer)
{
    Act(std::string(1, wire::command::kBoxAnswer) + " " + std::to_string(static_cast<int>(answer)));
}

std::vector<ShownBox> RemoteDriver::TakeBoxes()
{
    // Ask takes only the line with the count. The line of each box still waits in the pipe and
    // must be read here, or the next Ask would take it for its reply.
    const int count = std::stoi(Ask(std::string(1, wire::command::kBoxes)));
    std::vector<ShownBox> boxes;
    for (int i = 0; i < count; ++i) {
        std::string line;
        for (int c = std::fgetc(from_); c != '\n' && c != EOF; c = std::fgetc(from_))
            line += static_cast<char>(c);
        const std::vector<std::string> f = Split(line, ' ');
        // Caption, text, icon number and buttons: "4f4b - 1 4f4b,4e6f" is a box "OK" with no text,
        // the error icon and the buttons "OK" and "No". A line with fewer fields makes at() throw.
        ShownBox box{wire::BytesFromHex(f.at(0)),
                     wire::BytesFromHex(f.at(1)),
                     f.at(2) == "0"   ? ShownBox::None
                     : f.at(2) == "1" ? ShownBox::Error
                                      : ShownBox::Other,
                     {}};
        if (f.at(3) != "-")
            for (const std::string &b : Split(f.at(3), ','))
                box.buttons.push_back(wire::BytesFromHex(b));
        boxes.push_back(box);
    }
    return boxes;
}

void RemoteDriver::Click(int control)
{
    Act(std::string(1, wire::command::kClick) + " " + std::to_string(control));
}

void RemoteDriver::Press(model::Key key, unsigned modifiers, char16_t character)
{
    Act(std::string(1, wire::command::kPress) + " " + std::to_string(static_cast<int>(key)) + " "
        + std::to_string(modifiers) + " " + std::to_string(static_cast<unsigned>(character)));
}

void RemoteDriver::Type(char16_t character)
{
    Act(std::string(1, wire::command::kType) + " "
        + std::to_string(static_cast<unsigned>(character)));
}

void RemoteDriver::Paste(const std::u16string &text)
{
    // In hexadecimal, spaces and line breaks in the text cannot split the command: "1 2" goes as
    // 003100200032.
    Act(std::string(1, wire::command::kPaste) + " " + wire::HexUnits(text));
}

void RemoteDriver::Commit(const std::u16string &text, bool composed)
{
    Act(std::string(1, wire::command::kCommit) + " " + wire::HexUnits(text) + " "
        + (composed ? "1" : "0"));
}

// Does not go through Act because "none" is a valid answer here: the field takes no drop.
bool RemoteDriver::Drop(const std::u16string &text)
{
    state_.reset();
    const std::string reply
            = Ask(std::string(1, wire::command::kDrop) + " " + wire::HexUnits(text));
    if (reply != "ok" && reply != "none")
        throw std::runtime_error("the window's process did not understand a drop");
    return reply == "ok";
}

void RemoteDriver::Hold(model::Key key, unsigned modifiers, char16_t character, int repeats)
{
    Act(std::string(1, wire::command::kHold) + " " + std::to_string(static_cast<int>(key)) + " "
        + std::to_string(modifiers) + " " + std::to_string(static_cast<unsigned>(character)) + " "
        + std::to_string(repeats));
}

// The reference holds until the next action resets state_, so the callers return copies.
const RemoteDriver::State &RemoteDriver::Now() const
{
    if (!state_) {
        std::istringstream in(Ask(std::string(1, wire::command::kState)));
        State s{};
        in >> s.closed >> s.focus;
        ControlState c{};
        std::string hex;
        // Six words per control; the loop ends when a full set can no longer be read. "1 0 1 2 2
        // 00310032" is enabled, unchecked, its label enabled, the caret at 2 with nothing
        // selected, the text "12". An empty text comes as "-", so the sixth word is there for it
        // too.
        while (in >> c.enabled >> c.checked >> c.labelEnabled >> c.caret.position >> c.caret.anchor
               >> hex) {
            c.text = wire::UnitsFromHex<std::u16string>(hex);
            s.controls.push_back(c);
        }
        state_ = std::move(s);
    }
    return *state_;
}

bool RemoteDriver::Closed() const
{
    return Now().closed;
}

bool RemoteDriver::Enabled(int control) const
{
    // A negative number turns into a huge index, so at() throws for it as for one past the last
    // control.
    return Now().controls.at(static_cast<std::size_t>(control)).enabled;
}

bool RemoteDriver::Checked(int control) const
{
    return Now().controls.at(static_cast<std::size_t>(control)).checked;
}

std::u16string RemoteDriver::Text(int control) const
{
    return Now().controls.at(static_cast<std::size_t>(control)).text;
}

bool RemoteDriver::LabelEnabled(int control) const
{
    return Now().controls.at(static_cast<std::size_t>(control)).labelEnabled;
}

int RemoteDriver::Focus() const
{
    return Now().focus;
}

Caret RemoteDriver::CaretOf(int control) const
{
    return Now().controls.at(static_cast<std::size_t>(control)).caret;
}

} // namespace behaviour
