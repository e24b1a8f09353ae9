#include "ui/common/debugwindow.h"

#include "ui/common/dialogrunner.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace fx::ui {

void ShowDebugSql(QWidget *parent, const QString &sql)
{
    QApplication::clipboard()->setText(sql);
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Debug"));
    auto *layout = new QVBoxLayout(&dialog);
    auto *text = new QPlainTextEdit(sql, &dialog);
    text->setReadOnly(true);
    text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    layout->addWidget(text);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    layout->addWidget(buttons);
    dialog.resize(640, 360);
    RunDialog(dialog);
}

} // namespace fx::ui
