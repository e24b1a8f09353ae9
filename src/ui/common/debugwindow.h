#pragma once

#include <QString>

class QWidget;

namespace fx::ui {

// Debug mode: copies an SQL text to the clipboard and shows it in a modal window titled
// "Debug" before it runs.
void ShowDebugSql(QWidget *parent, const QString &sql);

} // namespace fx::ui
