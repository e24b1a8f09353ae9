#pragma once

// Shared pieces of the widget tests: a main window with scripted dialogs, and a test view.
#include "testsupport.h"

#include "shell/secretstore.h"
#include "ui/common/dialogrunner.h"
#include "ui/common/documentview.h"
#include "ui/common/filechooser.h"
#include "ui/shell/mainwindow.h"
#include "ui/shell/shellregistry.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QSettings>

#include <functional>

namespace fx::test {

// Answers the program's modal dialogs in turn (a step fills the dialog and returns its
// result); a dialog without a step is rejected. Records every dialog's title.
class ScriptedDialogs
{
public:
    ScriptedDialogs()
    {
        ui::SetDialogRunner([this](QDialog &dialog) {
            titles << dialog.windowTitle();
            if (steps.isEmpty())
                return int(QDialog::Rejected);
            return steps.takeFirst()(dialog);
        });
    }
    ~ScriptedDialogs() { ui::SetDialogRunner({}); }
    QList<std::function<int(QDialog &)>> steps;
    QStringList titles;
};

// A document window for the tests: records what it was opened with and can delete.
class TestView : public ui::DocumentView
{
public:
    QVariantList arguments;
    bool deletable = false;
    int deletes = 0;
    void setArgument(const QVariant &argument) override { arguments << argument; }
    bool canDeleteEntry() const override { return deletable; }
    void deleteEntry() override { ++deletes; }
};

inline void ClearUserSettings()
{
    QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Fixarium"), QStringLiteral("Fixarium Pro")).clear();
}

// The main window with every shell window registered, scripted messages, file dialogs and
// secret store.
struct ShellFixture
{
    ui::ShellRegistry registry;
    ScriptedPrompter prompter;
    ui::ScriptedFileChooser files;
    MemorySecretStore secrets;
    std::unique_ptr<ui::MainWindow> window;
    QHash<QString, ui::ViewFactory> testViews;

    // A test view under a caption; it stands in for the program's own window of that caption.
    void addTestView(const QString &caption, bool deletable = false)
    {
        registry.addView(caption, [deletable](ui::MainWindow &, const QVariant &) {
            auto *v = new TestView;
            v->deletable = deletable;
            v->resize(300, 200);
            return v;
        });
        testViews.insert(caption, registry.view(caption));
    }

    ui::MainWindow &make(const StartupSwitches &switches = {})
    {
        ui::RegisterAllWindows(registry);
        for (auto it = testViews.cbegin(); it != testViews.cend(); ++it)
            registry.addView(it.key(), it.value());
        window = std::make_unique<ui::MainWindow>(registry, switches);
        window->setPrompter(&prompter);
        window->setFileChooser(&files);
        window->setSecretStore(&secrets);
        window->resize(1280, 800);
        window->show();
        return *window;
    }
};

// A child widget by object name (a warning names it when it is missing).
template<typename T = QLineEdit>
T *child(QWidget *parent, const char *name)
{
    auto *w = parent->findChild<T *>(QLatin1String(name));
    if (!w)
        qWarning("no child %s", name);
    return w;
}

// Types into a box as a user would: it takes the focus and its text is replaced.
inline void typeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, text);
}

// Moves the focus on and lets the checks of the field left run.
inline void moveTo(QWidget *next)
{
    next->setFocus();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// Chooses a list entry as the user does (the list reports the choice).
inline void choose(QComboBox *combo, const QString &text)
{
    const int index = combo->findText(text);
    if (index < 0)
        qWarning("no entry %s", qPrintable(text));
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

// Shows a window and makes it the active one, so that the focus moves as it would for a user.
inline void activate(QWidget &w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    if (!QTest::qWaitForWindowActive(&w))
        qWarning("window not active");
}

} // namespace fx::test
