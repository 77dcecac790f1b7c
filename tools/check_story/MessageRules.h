#pragma once

#include <QString>
#include <QStringList>

// What a message asks of the message window that playing it does not report: text that
// does not fit, or that looks cut apart or put in the wrong field. message is the
// argument of an "8" or "9" line: the balloon digit, a separator, the speaker, the lines.
// Lines are measured as they are shown, "＠" replaced by the default name.
QStringList MessageLayoutProblems(const QString& message);
