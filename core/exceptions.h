#pragma once

#include <exception>
#include <string>

namespace quenvaro {

// Base of every exception the program reports in its error box: a message in
// Spanish and the name of the class, which the last-resort report at start-up
// shows.
class Exception : public std::exception
{
public:
    explicit Exception(std::string message) : message_(std::move(message)) { }
    const std::string &Message() const noexcept { return message_; }
    const char *what() const noexcept override { return message_.c_str(); }
    virtual const char *ClassName() const noexcept { return "Exception"; }

private:
    std::string message_;
};

// The three floating-point faults. Each is raised at the operation that
// causes it; the operation's result is never stored.
class EMathError : public Exception
{
public:
    using Exception::Exception;
    const char *ClassName() const noexcept override { return "EMathError"; }
};

class EInvalidOp : public EMathError
{
public:
    EInvalidOp() : EMathError("Operación de coma flotante no válida") { }
    const char *ClassName() const noexcept override { return "EInvalidOp"; }
};

class EZeroDivide : public EMathError
{
public:
    EZeroDivide() : EMathError("División de coma flotante por cero") { }
    const char *ClassName() const noexcept override { return "EZeroDivide"; }
};

class EOverflow : public EMathError
{
public:
    EOverflow() : EMathError("Desbordamiento de coma flotante") { }
    const char *ClassName() const noexcept override { return "EOverflow"; }
};

} // namespace quenvaro
