#pragma once

#include <QString>

namespace fx {

// A check that refuses what was typed: the message shown and the field that gets the focus.
struct FieldProblem
{
    QString message;
    QString field;
    explicit operator bool() const { return !message.isEmpty(); }
};

} // namespace fx
