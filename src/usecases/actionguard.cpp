/*
 * Builds the two user-facing error messages, trimming the reason so that trailing whitespace does
 * not push the closing sentence down.
 */
#include "usecases/actionguard.h"

namespace fx {

QString ActionFailureText(const QString &what, const QString &reason)
{
    return QStringLiteral("%1 failed: %2\nNothing was changed.").arg(what, reason.trimmed());
}

QString EscapedErrorText(const QString &reason)
{
    return QStringLiteral("The action stopped: %1\nWhat it had not finished was undone.").arg(reason.trimmed());
}

} // namespace fx
