/*
 * Builds a dialog that shows an SQL text in a read-only, fixed-width, non-wrapping box with an OK
 * button, and copies the same text to the clipboard as soon as the window is built. ShowDebugSql
 * creates the window on the stack and runs it through RunDialog, so an installed dialog runner can
 * answer it like any other dialog.
 */
#include "ui/common/debugwindow.h"

#include "ui/common/dialogrunner.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace fx::ui {

DebugWindow::DebugWindow(const QString &sql, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Debug"));
    auto *layout = new QVBoxLayout(this);
    m_text = new QPlainTextEdit(this);
    m_text->setReadOnly(true);
    m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_text->setPlainText(sql);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(m_text);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    // The clipboard is written only when the application provides one; the window shows the text
    // either way.
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(sql);
    resize(760, 480);
}

QString DebugWindow::text() const
{
    return m_text->toPlainText();
}

void ShowDebugSql(QWidget *parent, const QString &sql)
{
    DebugWindow window(sql, parent);
    RunDialog(window);
}

} // namespace fx::ui
