#pragma once

#include "core/exceptions.h"

namespace vcl {

using quenvaro::Exception;

// Raised by an operation on a control that the control's state forbids, such
// as moving the focus into a disabled field.
class EInvalidOperation : public Exception
{
public:
    using Exception::Exception;
    const char *ClassName() const noexcept override { return "EInvalidOperation"; }
};

} // namespace vcl
