#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace fx::ui {

// "Debug": the SQL a report or a text export is about to run, shown read-only and copied to
// the clipboard (the DEBUG start switch).
class DebugWindow : public QDialog
{
    Q_OBJECT

public:
    explicit DebugWindow(const QString &sql, QWidget *parent = nullptr);
    QString text() const;

private:
    QPlainTextEdit *m_text = nullptr;
};

// Shows the window modally before the statement runs.
void ShowDebugSql(QWidget *parent, const QString &sql);

} // namespace fx::ui
