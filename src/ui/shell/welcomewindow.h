#pragma once

#include <QDialog>

class QCommandLinkButton;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace fx::ui {

// The welcome choices: open a file, create one, explore a sample company, exit, and what's
// new, with the company files opened lately to open again at once. The dialog's result is the
// choice (WelcomeOpen, WelcomeCreate, WelcomeExplore, WelcomeExit); WelcomeOpen with a
// recentChosen() path opens that file.
class WelcomeWindow : public QDialog
{
    Q_OBJECT

public:
    // `samples`: whether the sample company files are there to explore.
    WelcomeWindow(bool samples, QWidget *parent = nullptr, const QStringList &recentFiles = {});

    QCommandLinkButton *openButton() const { return m_open; }
    QCommandLinkButton *createButton() const { return m_create; }
    QCommandLinkButton *exploreButton() const { return m_explore; }
    QPushButton *exitButton() const { return m_exit; }
    QPushButton *whatsNewButton() const { return m_whatsNew; }
    QListWidget *recentList() const { return m_recent; }
    QString recentChosen() const { return m_recentChosen; }

signals:
    void whatsNewRequested();

protected:
    void reject() override;

private:
    QCommandLinkButton *m_open = nullptr;
    QCommandLinkButton *m_create = nullptr;
    QCommandLinkButton *m_explore = nullptr;
    QPushButton *m_exit = nullptr;
    QPushButton *m_whatsNew = nullptr;
    QListWidget *m_recent = nullptr;
    QString m_recentChosen;
};

// "Explore the sample company": the SBE or the non-SBE sample.
class SampleChooser : public QDialog
{
    Q_OBJECT

public:
    explicit SampleChooser(QWidget *parent = nullptr);
    bool sbeChosen() const;
    void chooseSbe(bool sbe);

private:
    QRadioButton *m_sbe = nullptr;
    QRadioButton *m_nonSbe = nullptr;
};

} // namespace fx::ui
