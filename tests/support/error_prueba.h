#pragma once

// The error text an operation raises, for tests that compare it with what pages and logs show.
#include "core/utils/first_failure.h"

#include <QString>

// Runs `fn` and answers the text of the exception it throws (as errorText gives it), or
// "<sin error>" when it throws nothing.
template <typename Fn> QString textoError(Fn &&fn)
{
    FirstFailure fallo;
    fallo.run(fn);
    return fallo ? fallo.text() : QStringLiteral("<sin error>");
}
