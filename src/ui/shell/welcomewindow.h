#pragma once

#include <QDialog>

class QCommandLinkButton;
class QPushButton;
class QRadioButton;

namespace fx::ui {

// The welcome choices: open a file, create one, explore a sample company, exit, and what's
// new. The dialog's result is the choice (WelcomeOpen, WelcomeCreate, WelcomeExplore,
// WelcomeExit).
class WelcomeWindow : public QDialog
{
    Q_OBJECT

public:
    // `samples`: whether the sample company files are there to explore.
    WelcomeWindow(bool samples, QWidget *parent = nullptr);

    QCommandLinkButton *openButton() const { return m_open; }
    QCommandLinkButton *createButton() const { return m_create; }
    QCommandLinkButton *exploreButton() const { return m_explore; }
    QPushButton *exitButton() const { return m_exit; }
    QPushButton *whatsNewButton() const { return m_whatsNew; }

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
