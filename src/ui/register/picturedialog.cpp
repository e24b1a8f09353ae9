/*
 * Shows a linked picture file and lets the user pick another one, unlink it, or choose how it is
 * scaled. PictureArea loads the file into a pixmap, sizes it with PictureDisplaySize for its
 * current style, paints it clipped to its contents and turns double-clicks and its context menu
 * into signals. PictureDialog wraps one area with the file name, the size text and a style list,
 * keeps the pending result in m_choice, and routes each link or unlink through showPicture so the
 * labels, the enabled controls and the selected row agree with that choice. Nothing is written to
 * disk; the caller reads choice() after the dialog closes.
 */
#include "ui/register/picturedialog.h"

#include "domain/asset.h"
#include "store/folders.h"
#include "store/prompter.h"
#include "ui/common/dialogbuttons.h"
#include "ui/common/filechooser.h"

#include <algorithm>

#include <QContextMenuEvent>
#include <QSignalBlocker>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace fx::ui {
namespace {

// Painted in the empty area, used as its tooltip and returned by text() when no picture is loaded.
const QString kNoPicture = QStringLiteral("Double click on this area to link to picture file.");
// Pairs of a description and semicolon-separated patterns, all separated by bars; the last pair
// lets any file be picked, which linkClicked then checks.
const QString kPictureFilter = QStringLiteral("Picture files|*.bmp;*.jpg;*.jpeg;*.png;*.gif|All files|*.*");

// "640 x 480 pixels, 52.3 KB"
QString sizeText(const QString &path, QSize pixels)
{
    // The byte count is formatted in the C locale with traditional 1024-based units and one
    // decimal, e.g. 53555 bytes gives 53555 / 1024 = 52.3, so "52.3 KB".
    return QStringLiteral("%1 x %2 pixels, %3")
        .arg(pixels.width())
        .arg(pixels.height())
        .arg(QLocale::c().formattedDataSize(QFileInfo(path).size(), 1, QLocale::DataSizeTraditionalFormat));
}

} // namespace

// A name's position is its style number: 0 is Stretch, which paintEvent places at the top-left,
// and 5 is 25%. The ampersand marks the mnemonic in the context menu; the dialog's list strips it.
QStringList PictureStyleNames()
{
    return {QStringLiteral("&Stretch"), QStringLiteral("Fit &Width"), QStringLiteral("Fit &Height"),
            QStringLiteral("&100%"),    QStringLiteral("&50%"),       QStringLiteral("&25%")};
}

// --- the picture area ---------------------------------------------------------------------------

PictureArea::PictureArea(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("imgPicture"));
    setFrameShape(QFrame::StyledPanel);
    setMinimumSize(240, 200);
    setToolTip(kNoPicture);
}

void PictureArea::setPicture(const QString &path, int style)
{
    // Linked follows the path alone: a path whose file fails to load leaves m_linked true with a
    // null pixmap, which hasPicture reports as no picture.
    m_linked = !path.isEmpty();
    m_pixmap = m_linked ? QPixmap(path) : QPixmap();
    m_style = style;
    update();
}

void PictureArea::setStyle(int style)
{
    m_style = style;
    update();
}

QSize PictureArea::displaySize() const
{
    const QSize area = contentsRect().size();
    // With no pixmap the whole contents rect is reported; otherwise PictureDisplaySize works out
    // the drawn size from the style, the area and the picture's own size.
    return m_pixmap.isNull() ? area : PictureDisplaySize(m_style, area, m_pixmap.size());
}

QString PictureArea::text() const
{
    return m_pixmap.isNull() ? kNoPicture : QString();
}

void PictureArea::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter p(this);
    const QRect area = contentsRect();
    if (m_pixmap.isNull()) {
        // The placeholder is drawn word-wrapped inside an 8-pixel margin.
        p.drawText(area.adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap, kNoPicture);
        return;
    }
    // Stretch (style 0) is anchored at the top-left; every other style is centred, so a 100%
    // picture larger than the area overflows on all sides and the clip rect keeps the drawing
    // inside the frame.
    QRect target(QPoint(0, 0), displaySize());
    if (m_style != 0)
        target.moveCenter(area.center());
    else
        target.moveTopLeft(area.topLeft());
    p.setClipRect(area);
    p.drawPixmap(target, m_pixmap);
}

void PictureArea::mouseDoubleClickEvent(QMouseEvent *)
{
    emit linkRequested();
}

void PictureArea::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu(this);
    // Link is offered only while nothing is linked; Unlink and Display Full Picture are always
    // offered.
    if (!m_linked)
        connect(menu.addAction(QStringLiteral("&Link Picture")), &QAction::triggered, this, &PictureArea::linkRequested);
    connect(menu.addAction(QStringLiteral("&Unlink Picture")), &QAction::triggered, this, &PictureArea::unlinkRequested);
    connect(menu.addAction(QStringLiteral("Display &Full Picture")), &QAction::triggered, this,
            &PictureArea::fullPictureRequested);
    menu.addSeparator();
    const QStringList styles = PictureStyleNames();
    // Each style becomes a checkable action that captures its index; only the current style starts
    // checked, and choosing one emits styleChosen without changing m_style here, leaving that to
    // whoever handles the signal.
    for (int i = 0; i < styles.size(); ++i) {
        QAction *a = menu.addAction(styles[i]);
        a->setCheckable(true);
        a->setChecked(m_style == i);
        connect(a, &QAction::triggered, this, [this, i] { emit styleChosen(i); });
    }
    // Blocks until an action is chosen or the menu is dismissed; the actions and their connections
    // go away with the stack menu.
    menu.exec(event->globalPos());
}

// --- "Picture Information" ----------------------------------------------------------------------

PictureDialog::PictureDialog(Prompter &prompter, FileChooser &files, const QString &linkedName, const QString &linkedPath,
                             int style, QWidget *parent)
    : QDialog(parent), m_prompter(prompter), m_files(files)
{
    setObjectName(QStringLiteral("frmPicture"));
    setWindowTitle(QStringLiteral("Picture Information"));
    m_picture = new PictureArea(this);
    // The dialog's own buttons do what the area's menu would.
    m_picture->setContextMenuPolicy(Qt::NoContextMenu);
    m_fileName = new QLabel(this);
    m_fileName->setObjectName(QStringLiteral("lblFileName"));
    m_fileName->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_size = new QLabel(this);
    m_size->setObjectName(QStringLiteral("lblSize"));
    m_styles = new QListWidget(this);
    m_styles->setObjectName(QStringLiteral("lstStyle"));
    // The ampersands are removed for the list, and the order is kept, so a row number is a style
    // number.
    for (QString name : PictureStyleNames())
        m_styles->addItem(name.remove(u'&'));
    // Narrows the list to its longest name plus 40 pixels, so the picture area takes the rest of
    // the width.
    m_styles->setMaximumWidth(m_styles->sizeHintForColumn(0) + 40);
    m_link = MakeButton(this, "cmdLink", QStringLiteral("&Link"));
    m_unlink = MakeButton(this, "cmdUnlink", QStringLiteral("&Unlink"));
    auto *ok = MakeButton(this, "cmdOK", QStringLiteral("&OK"));
    ok->setDefault(true);
    auto *cancel = MakeButton(this, "cmdCancel", QStringLiteral("&Cancel"));

    auto *styleLabel = new QLabel(QStringLiteral("St&yle:"), this);
    styleLabel->setBuddy(m_styles);
    auto *details = new QGridLayout;
    details->addWidget(new QLabel(QStringLiteral("File Name:"), this), 0, 0);
    details->addWidget(m_fileName, 0, 1);
    details->addWidget(new QLabel(QStringLiteral("Size:"), this), 1, 0);
    details->addWidget(m_size, 1, 1);
    details->setColumnStretch(1, 1);
    auto *side = new QVBoxLayout;
    side->addWidget(styleLabel);
    side->addWidget(m_styles, 1);
    auto *body = new QHBoxLayout;
    body->addWidget(m_picture, 1);
    body->addLayout(side);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(details);
    layout->addLayout(MakeButtonRow({m_link, m_unlink}, {ok, cancel}));

    connect(m_link, &QPushButton::clicked, this, &PictureDialog::linkClicked);
    // A double-click on the picture and the Link button both go through linkClicked.
    connect(m_picture, &PictureArea::linkRequested, this, &PictureDialog::linkClicked);
    connect(m_unlink, &QPushButton::clicked, this, &PictureDialog::unlinkClicked);
    // currentRowChanged reports -1 when the list loses its current row; chooseStyle ignores that.
    connect(m_styles, &QListWidget::currentRowChanged, this, &PictureDialog::chooseStyle);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // An empty name means nothing is linked. The style is clamped into 0 to kPictureStyles - 1 so
    // the row chosen in showPicture exists, e.g. a stored -3 becomes 0.
    m_choice.linked = !linkedName.isEmpty();
    m_choice.style = std::clamp(style, 0, kPictureStyles - 1);
    showPicture(linkedName, linkedPath);
    resize(720, 520);
    m_link->setFocus();
}

PictureChoice PictureDialog::choice() const
{
    return m_choice;
}

void PictureDialog::linkClicked()
{
    // A cancelled chooser (no value) or an empty path leaves the choice and the shown picture as
    // they were.
    const auto path = m_files.openFile(this, QStringLiteral("Link Picture"), UserPicturesFolder(), kPictureFilter, m_name);
    if (!path || path->isEmpty())
        return;
    const QFileInfo file(*path);
    // The file must exist and Qt must find an image reader for its contents; otherwise the warning
    // is shown and the previous choice is kept.
    if (!file.isFile() || !QImageReader(file.absoluteFilePath()).canRead()) {
        m_prompter.message(*path + QStringLiteral(" cannot be shown as a picture.\n"
                                                  "Choose a picture file (BMP, JPEG, PNG or GIF)."),
                           MessageKind::Warning);
        return;
    }
    m_choice.linked = true;
    m_choice.newFile = file.absoluteFilePath();
    m_choice.style = 0;
    // The label shows PictureBaseName of the file name, while the picture loads from the absolute
    // path kept in newFile.
    showPicture(PictureBaseName(file.fileName()), m_choice.newFile);
}

void PictureDialog::unlinkClicked()
{
    // Resets the whole choice to a default PictureChoice, so a file linked earlier in this dialog
    // is dropped as well.
    m_choice = PictureChoice();
    showPicture(QString(), QString());
}

void PictureDialog::showPicture(const QString &name, const QString &path)
{
    m_name = name;
    m_picture->setPicture(path, m_choice.style);
    m_fileName->setText(name);
    // Three cases: no name clears the size, a name whose file did not load reports it missing, and
    // a loaded file shows its pixel size and byte size.
    if (name.isEmpty())
        m_size->clear();
    else if (!m_picture->hasPicture())
        m_size->setText(QStringLiteral("Picture file is missing"));
    else
        m_size->setText(sizeText(path, m_picture->pictureSize()));
    // Unlink and the style list are usable only while something is linked.
    m_unlink->setEnabled(m_choice.linked);
    m_styles->setEnabled(m_choice.linked);
    // Blocked so that moving the row does not call chooseStyle back; setPicture has already
    // applied the style.
    const QSignalBlocker quiet(m_styles);
    m_styles->setCurrentRow(m_choice.style);
}

void PictureDialog::chooseStyle(int style)
{
    // -1 arrives when the list has no current row and must not become a style.
    if (style < 0)
        return;
    m_choice.style = style;
    m_picture->setStyle(style);
}

} // namespace fx::ui
