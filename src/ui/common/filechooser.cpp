/*
 * Runs the program's open and save dialogs, or answers them from a script. Filters written as
 * "Description|patterns" pairs are turned into Qt's form first. FileChooser builds a QFileDialog
 * for each call, converts the filter with QtFileFilter and passes it to runFileDialog, which gives
 * the first chosen path or nothing. ScriptedFileChooser logs the title, folder and suggested name
 * of every call, then takes the next answer; an empty answer or a used-up list cancels.
 */
#include "ui/common/filechooser.h"

#include "ui/common/dialogrunner.h"

#include <QDir>
#include <QFileDialog>

namespace fx::ui {
namespace {

std::optional<QString> runFileDialog(QFileDialog &dialog)
{
    // Cancelling, or accepting with nothing selected, gives no path; with several selected, only
    // the first is returned.
    if (RunDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

std::optional<QString> scripted(ScriptedFileChooser &c, const QString &title, const QString &folder,
                                const QString &fileName)
{
    // The call is logged before the answers are checked, so a call that cancels is still recorded.
    c.titles << title;
    c.folders << folder;
    c.suggestedNames << fileName;
    if (c.answers.isEmpty())
        return std::nullopt;
    const QString answer = c.answers.takeFirst();
    return answer.isEmpty() ? std::nullopt : std::optional<QString>(answer);
}

} // namespace

// Example: "Text|*.TXT;*.DAT|All|*.*" gives "Text (*.TXT *.txt *.DAT *.dat);;All (*.*)". A pattern
// already in lower case is not doubled.
QString QtFileFilter(const QString &filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList out;
    // Parts are taken in description/pattern pairs; a trailing part without a partner is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        QString patterns = parts[i + 1];
        patterns.replace(u';', u' ');
        if (!description.contains(u'('))
            description += QStringLiteral(" (%1)").arg(patterns);
        // Extensions are matched in either letter case, as on the systems these files come from.
        QStringList both;
        for (const QString &p : patterns.split(u' ', Qt::SkipEmptyParts)) {
            both << p;
            if (p.toLower() != p)
                both << p.toLower();
        }
        // The caption is whatever comes before the first '(', and the bracketed list is always
        // rebuilt from the doubled patterns.
        out << description.section(u'(', 0, 0).trimmed() + QStringLiteral(" (") + both.join(u' ') + u')';
    }
    return out.join(QStringLiteral(";;"));
}

std::optional<QString> FileChooser::openFile(QWidget *parent, const QString &title, const QString &folder,
                                             const QString &filter, const QString &fileName)
{
    QFileDialog dialog(parent, title, folder, QtFileFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // A name containing '*' is a pattern, not a file, so nothing is preselected.
    if (!fileName.isEmpty() && !fileName.contains(u'*'))
        dialog.selectFile(fileName);
    return runFileDialog(dialog);
}

std::optional<QString> FileChooser::saveFile(QWidget *parent, const QString &title, const QString &folder,
                                             const QString &fileName, const QString &filter, const QString &defaultSuffix)
{
    QFileDialog dialog(parent, title, folder, QtFileFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Qt's own overwrite question is off, so choosing an existing file returns its path at once.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setDefaultSuffix(defaultSuffix);
    if (!fileName.isEmpty())
        dialog.selectFile(QDir(folder).filePath(fileName));
    return runFileDialog(dialog);
}

// Parent and filter are ignored; only title, folder and name are logged.
std::optional<QString> ScriptedFileChooser::openFile(QWidget *, const QString &title, const QString &folder,
                                                     const QString &, const QString &fileName)
{
    return scripted(*this, title, folder, fileName);
}

// Parent, filter and suffix are ignored, as for opening.
std::optional<QString> ScriptedFileChooser::saveFile(QWidget *, const QString &title, const QString &folder,
                                                     const QString &fileName, const QString &, const QString &)
{
    return scripted(*this, title, folder, fileName);
}

} // namespace fx::ui
