#pragma once

// The forms an application owns: made by CreateForm, the first one the main
// form, destroyed together at the end of the program. Each backend's
// application object is one, and the program's frame reaches it as such
// (vcl/program.h).

#include "vcl/program.h"

#include <memory>
#include <vector>

namespace vcl {

template<typename Form>
class FormList : public TApplicationBase
{
public:
    // Builds a form of class T and stores it in `ref`. When the constructor
    // throws, `ref` stays null and the exception goes on.
    template<typename T>
    void CreateForm(T *&ref)
    {
        ref = nullptr;
        auto form = std::make_unique<T>();
        ref = form.get();
        if (!mainForm_)
            mainForm_ = form.get();
        forms_.push_back(std::move(form));
    }

    Form *MainForm() const { return mainForm_; }
    bool IsMainForm(const void *form) const override { return form && form == mainForm_; }

    // The last made goes first.
    void DestroyForms() override
    {
        mainForm_ = nullptr;
        while (!forms_.empty())
            forms_.pop_back();
    }

private:
    std::vector<std::unique_ptr<Form>> forms_;
    Form *mainForm_ = nullptr;
};

} // namespace vcl
