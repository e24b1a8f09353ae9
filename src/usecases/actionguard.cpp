#include "usecases/actionguard.h"

namespace fx {

QString ActionFailureText(const QString &what, const QString &reason)
{
    return QStringLiteral("%1 failed: %2\nNothing was changed.").arg(what, reason.trimmed());
}

} // namespace fx
