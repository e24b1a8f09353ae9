#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace fx::ui {

// The open and save dialogs of the program. Filters are written "Description|*.EXT|...".
class FileChooser
{
public:
    virtual ~FileChooser() = default;
    virtual std::optional<QString> openFile(QWidget *parent, const QString &title, const QString &folder,
                                            const QString &filter, const QString &fileName = {});
    // The save dialog asks nothing about an existing file: the caller does.
    virtual std::optional<QString> saveFile(QWidget *parent, const QString &title, const QString &folder,
                                            const QString &fileName, const QString &filter, const QString &defaultSuffix);
};

// Answers the dialogs from a list (an empty answer cancels) and records what was asked.
class ScriptedFileChooser : public FileChooser
{
public:
    QStringList answers;
    QStringList titles;
    QStringList suggestedNames;
    QStringList folders;
    std::optional<QString> openFile(QWidget *parent, const QString &title, const QString &folder, const QString &filter,
                                    const QString &fileName = {}) override;
    std::optional<QString> saveFile(QWidget *parent, const QString &title, const QString &folder, const QString &fileName,
                                    const QString &filter, const QString &defaultSuffix) override;
};

// A filter in the "Description|*.EXT|..." form as the Qt dialogs write it.
QString QtFileFilter(const QString &filter);

} // namespace fx::ui
