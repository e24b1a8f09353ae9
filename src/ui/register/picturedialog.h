#pragma once

#include "domain/assetentry.h"

#include <QDialog>
#include <QFrame>
#include <QPixmap>

class QLabel;
class QListWidget;
class QPushButton;

namespace fx {
class Prompter;
}

namespace fx::ui {

class FileChooser;

// A picture in one of the six styles (stretched, fit to width or height, 100 %, 50 %, 25 %);
// without a picture it asks to be double-clicked. A double-click asks for a picture to link;
// the context menu offers linking, unlinking, the full picture and the styles.
class PictureArea : public QFrame
{
    Q_OBJECT

public:
    explicit PictureArea(QWidget *parent = nullptr);
    // The picture file (empty: none or missing) and its style.
    void setPicture(const QString &path, int style);
    void setStyle(int style);
    bool hasPicture() const { return !m_pixmap.isNull(); }
    int style() const { return m_style; }
    QSize pictureSize() const { return m_pixmap.size(); }
    // The size the picture is drawn at (the area's when there is none).
    QSize displaySize() const;
    QString text() const;

signals:
    void linkRequested();
    void unlinkRequested();
    void fullPictureRequested();
    void styleChosen(int style);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QPixmap m_pixmap;
    bool m_linked = false;
    int m_style = 0;
};

// The names of the picture styles, as the context menu and the style list show them.
QStringList PictureStyleNames();

// "Picture Information": the linked picture with its file name and size, "&Link" to choose
// another file (from the user's pictures folder), "&Unlink", and the style list, whose choice
// the picture shows at once. OK returns the choice; nothing is copied or written here.
class PictureDialog : public QDialog
{
    Q_OBJECT

public:
    // `linkedName`: the asset's picture file name; `linkedPath`: where that file is (empty when
    // it is missing or none is linked).
    PictureDialog(Prompter &prompter, FileChooser &files, const QString &linkedName, const QString &linkedPath, int style,
                  QWidget *parent = nullptr);

    PictureChoice choice() const;
    PictureArea *picture() const { return m_picture; }

    // "&Link": a file that is not a picture is refused with its message; a new picture starts
    // stretched.
    void linkClicked();
    void unlinkClicked();

private:
    void showPicture(const QString &name, const QString &path);
    void chooseStyle(int style);

    Prompter &m_prompter;
    FileChooser &m_files;
    PictureChoice m_choice;
    QString m_name;
    PictureArea *m_picture = nullptr;
    QLabel *m_fileName = nullptr;
    QLabel *m_size = nullptr;
    QListWidget *m_styles = nullptr;
    QPushButton *m_link = nullptr;
    QPushButton *m_unlink = nullptr;
};

} // namespace fx::ui
