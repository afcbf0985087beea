/*
 * Catches failures at two levels around one shared application pointer, set by the object's
 * constructor. What a handler throws stops in Guarded and goes to that object's HandleException;
 * what escapes the start-up steps ends in RunSteps as a last-resort box and exit code 1.
 */
#include "vcl/program.h"

#include "vcl/rules.h"
#include "vcl/texts.h"

#include <typeinfo>

namespace vcl {

namespace {

TApplicationBase *application = nullptr;

void Report(const std::exception &e)
{
    // With no application object alive, the exception is dropped without a report.
    if (application)
        application->HandleException(e);
}

} // namespace

TApplicationBase::TApplicationBase()
{
    application = this;
}

TApplicationBase::~TApplicationBase()
{
    // Destroying an earlier object must not unregister a later one that replaced it.
    if (application == this)
        application = nullptr;
}

TApplicationBase *CurrentApplication()
{
    return application;
}

void Guarded(const std::function<void()> &handler) noexcept
{
    try {
        handler();
    } catch (const std::exception &e) {
        Report(e);
    } catch (...) {
        Report(Exception(std::string(texts::kUnknownException)));
    }
}

std::string MessageOf(const std::exception &e)
{
    if (auto *own = dynamic_cast<const Exception *>(&e))
        return own->Message();
    return e.what();
}

std::string ClassNameOf(const std::exception &e)
{
    if (auto *own = dynamic_cast<const Exception *>(&e))
        return own->ClassName();
    return typeid(e).name();
}

std::string ErrorBoxText(const std::exception &e)
{
    return rules::ErrorBoxText(MessageOf(e));
}

std::string LastResortText(const std::exception &e)
{
    return ClassNameOf(e) + ": " + MessageOf(e);
}

int RunSteps(const std::function<void()> &steps)
{
    int exitCode = 0;
    try {
        steps();
    } catch (const std::exception &e) {
        backend::ShowLastResortError(e);
        exitCode = 1;
    }
    // Runs after the report, so the forms still exist while the last-resort box is open.
    if (application)
        application->DestroyForms();
    return exitCode;
}

} // namespace vcl
