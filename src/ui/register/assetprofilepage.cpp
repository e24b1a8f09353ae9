// The asset window's "Asset Profile" page: type, ID, name, header, group and picture.
#include "ui/register/assetwindow.h"

#include "ui/register/assetwindowfields.h"

#include "register/choosers.h"
#include "store/assetfile.h"
#include "store/codetables.h"
#include "store/folders.h"
#include "store/prompter.h"
#include "ui/common/dialogrunner.h"
#include "ui/common/filechooser.h"
#include "ui/common/leavechecks.h"
#include "usecases/assetactions.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace fx::ui {

using namespace assetwindow;

// Builds the page once. It creates the controls, lays them out in a label and field grid beside
// the picture, adds the tab, and wires each control to the entry form. Edits go to m_form first,
// and the page is then redrawn from the form with fill or fillPicture.
void AssetWindow::buildProfilePage()
{
    auto *page = new QWidget(m_pages);
    m_typeLabel = new QLabel(QStringLiteral("Asset Type:"), page);
    m_detail = new QRadioButton(QStringLiteral("Detail Asset"), page);
    m_detail->setObjectName(QStringLiteral("optDetail"));
    m_header = new QRadioButton(QStringLiteral("Header"), page);
    m_header->setObjectName(QStringLiteral("optHeader"));
    // The group makes the two radio buttons exclusive. It is parented to the page, so it is
    // deleted with it.
    auto *kinds = new QButtonGroup(page);
    kinds->addButton(m_detail);
    kinds->addButton(m_header);
    m_typeText = new QLabel(page);
    m_typeText->setObjectName(QStringLiteral("lblAssetType"));
    m_idLabel = new QLabel(QStringLiteral("Asset ID:"), page);
    m_id = chooser(page, "txtAssetID");
    m_id->lineEdit()->setMaxLength(10);
    // The width of eleven zeros plus 50 pixels sizes the field for a ten-character ID with margin.
    // The header ID field copies this width.
    m_id->setMaximumWidth(m_id->fontMetrics().horizontalAdvance(QStringLiteral("00000000000")) + 50);
    m_idLabel->setBuddy(m_id);
    auto *nameLabel = new QLabel(QStringLiteral("Asset Na&me:"), page);
    m_name = textBox(page, "txtName", 50);
    nameLabel->setBuddy(m_name);
    m_headerIdLabel = new QLabel(QStringLiteral("H&eader ID:"), page);
    m_headerId = chooser(page, "txtHeaderID");
    m_headerId->lineEdit()->setMaxLength(10);
    m_headerId->setMaximumWidth(m_id->maximumWidth());
    m_headerIdLabel->setBuddy(m_headerId);
    m_headerNameLabel = new QLabel(QStringLiteral("Header Name:"), page);
    m_headerName = new QLabel(page);
    m_headerName->setObjectName(QStringLiteral("lblHeaderName"));
    m_groupLabel = new QLabel(QStringLiteral("Asset &Group:"), page);
    m_group = chooser(page, "txtGroup");
    m_groupLabel->setBuddy(m_group);
    m_writtenOff = new QLabel(QStringLiteral("This Asset has been written off "), page);
    m_writtenOff->setObjectName(QStringLiteral("lblWrittenOff"));
    m_retain = new QCheckBox(QStringLiteral("Retain After Rollover"), page);
    m_retain->setObjectName(QStringLiteral("chkRetain"));
    m_fuel = new QCheckBox(QStringLiteral("This is Fuel Efficient Vehicle"), page);
    m_fuel->setObjectName(QStringLiteral("chkFuelEfficient"));
    m_fuelLabel = new QLabel(QStringLiteral("This is Fuel Efficient Vehicle"), page);
    m_fuelLabel->setObjectName(QStringLiteral("lblFuelEfficient"));
    m_picture = new PictureArea(page);

    auto *types = new QHBoxLayout;
    types->addWidget(m_detail);
    types->addWidget(m_header);
    types->addWidget(m_typeText);
    types->addStretch(1);
    auto *form = new QGridLayout;
    int row = 0;
    form->addWidget(m_typeLabel, row, 0);
    form->addLayout(types, row++, 1);
    form->addWidget(m_idLabel, row, 0);
    form->addWidget(m_id, row++, 1);
    form->addWidget(nameLabel, row, 0);
    form->addWidget(m_name, row++, 1);
    form->addWidget(m_headerIdLabel, row, 0);
    form->addWidget(m_headerId, row++, 1);
    form->addWidget(m_headerNameLabel, row, 0);
    form->addWidget(m_headerName, row++, 1);
    form->addWidget(m_groupLabel, row, 0);
    form->addWidget(m_group, row++, 1);
    form->addWidget(m_writtenOff, row++, 1);
    form->addWidget(m_retain, row++, 1);
    form->addWidget(m_fuel, row++, 1);
    form->addWidget(m_fuelLabel, row++, 1);
    form->setRowStretch(row, 1);
    form->setColumnStretch(1, 1);
    auto *layout = new QHBoxLayout(page);
    layout->addLayout(form, 3);
    layout->addWidget(m_picture, 2);
    m_pages->addTab(page, QStringLiteral("Asset &Profile"));

    // Changing the kind refills the page, because the layout decides which fields show for a
    // header or a detail asset.
    connect(m_detail, &QRadioButton::clicked, this, [this] {
        m_form->SetAssetKind(AssetKindDetail);
        fill();
    });
    connect(m_header, &QRadioButton::clicked, this, [this] {
        m_form->SetAssetKind(AssetKindHeader);
        fill();
    });
    // textEdited fires only on typing, not on the setText calls in fillProfilePage, so refilling
    // the page does not write the name back into the form.
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString &t) { m_form->SetDescription(t); });
    connect(m_retain, &QCheckBox::clicked, this, [this](bool on) { m_form->SetRetain(on); });
    // Unlike the retain box, the fuel box refills the page after setting the form.
    connect(m_fuel, &QCheckBox::clicked, this, [this](bool on) {
        m_form->SetFuelEfficient(on);
        fill();
    });
    // Each chooser field opens its list on request. The header and group choosers open with no
    // look-for text, and the group chooser asks for the group to be checked at once.
    connect(m_id, &ChooserField::chooserRequested, this, &AssetWindow::chooseId);
    connect(m_headerId, &ChooserField::chooserRequested, this, [this] { chooseHeader(QString()); });
    connect(m_group, &ChooserField::chooserRequested, this, [this] { chooseGroup(QString(), true); });
    // Completion offers the text of the asset found for what was typed, or nothing. The header
    // field passes true to FindAssetById and the ID field does not.
    m_id->setCompletion([this](const QString &typed) {
        const auto hit = FindAssetById(m_file.db(), typed);
        return hit ? hit->text : QString();
    });
    m_headerId->setCompletion([this](const QString &typed) {
        const auto hit = FindAssetById(m_file.db(), typed, true);
        return hit ? hit->text : QString();
    });
    m_group->setCompletion(ListCompletion([this] { return GroupChooserList(m_file.db()); }));
    connect(m_picture, &PictureArea::linkRequested, this, &AssetWindow::linkPicture);
    // Picture actions change the form and then redraw only the picture, not the whole page.
    connect(m_picture, &PictureArea::unlinkRequested, this, [this] {
        m_form->UnlinkPicture();
        fillPicture();
    });
    connect(m_picture, &PictureArea::fullPictureRequested, this, &AssetWindow::showFullPicture);
    connect(m_picture, &PictureArea::styleChosen, this, [this](int style) {
        m_form->SetPictureStyle(style);
        fillPicture();
    });
}

// Redraws the page from the form's asset and the layout l. Editable fields are rewritten only
// where settled reports true for them. The header ID, header name and group rows are hidden for a
// header.
void AssetWindow::fillProfilePage(const AssetEntryLayout &l)
{
    const TAsset &a = m_form->asset();
    // When the layout offers a type choice, the radio buttons show; otherwise the kind is shown as
    // read-only text.
    showAll({m_detail, m_header}, l.typeChoice);
    m_detail->setChecked(a.IsDetail());
    m_header->setChecked(!a.IsDetail());
    m_typeText->setVisible(!l.typeChoice);
    m_typeText->setText(AssetKindName(a.assetType));
    m_idLabel->setText(l.idPrompt + QLatin1Char(':'));
    if (settled(m_id->lineEdit()))
        m_id->setText(a.id.isEmpty() ? QString() : FormatAssetID(a.id));
    // Comparing first avoids calling setText on an unchanged name, which would move the cursor to
    // the end and clear the undo history.
    if (settled(m_name) && m_name->text() != a.description)
        m_name->setText(a.description);
    showAll({m_headerIdLabel, m_headerId, m_headerNameLabel, m_headerName, m_groupLabel, m_group}, !l.header);
    if (settled(m_headerId->lineEdit()))
        m_headerId->setText(a.parent.key != 0 ? a.parent.displayId() : QString());
    m_headerName->setText(a.parent.description);
    m_group->setReadOnly(!l.groupEditable);
    if (settled(m_group->lineEdit()))
        m_group->setText(m_form->ChosenGroup().name);
    // The written-off notice and the retain box show together, and only for a written-off asset
    // that is not a header.
    showAll({m_writtenOff, m_retain}, !l.header && l.writtenOff);
    m_retain->setChecked(a.retain);
    m_fuel->setVisible(!l.header && l.fuelBox);
    m_fuel->setChecked(a.fuelEfficient);
    m_fuelLabel->setVisible(!l.header && l.fuelLabel);
    fillPicture();
}

void AssetWindow::fillPicture()
{
    m_picture->setPicture(m_form->PicturePath(), m_form->asset().pictureStyle);
}

// Returns false to keep the focus in the ID field. When LeaveAssetId reports that another asset
// was loaded, the focus moves on to the name; the other outcomes only refill the page.
bool AssetWindow::leaveId()
{
    switch (m_form->LeaveAssetId(m_id->text())) {
    case AssetEntryForm::IdOutcome::KeepFocus:
        return false;
    case AssetEntryForm::IdOutcome::Loaded:
        fill();
        m_name->setFocus();
        return true;
    default:
        fill();
        return true;
    }
}

bool AssetWindow::leaveHeader()
{
    const QString text = m_headerId->text();
    // A text that names no header opens the header chooser; cancelling it keeps the focus here.
    if (!m_form->LeaveHeaderId(text) && !chooseHeader(text))
        return false;
    fill();
    return true;
}

// Checks the group text on leaving. A read-only field passes. Empty text clears the group (key 0).
// Text equal to a list row picks that row's key. Any other text opens the chooser with that text
// as look-for, and the method returns false only if the chooser is cancelled.
bool AssetWindow::leaveGroup()
{
    if (m_group->lineEdit()->isReadOnly())
        return true;
    const QString text = m_group->text();
    if (text.isEmpty()) {
        m_form->ChooseGroup(0);
        fill();
        return true;
    }
    const ChooserList list = GroupChooserList(m_file.db());
    const int row = ChooserRowWithText(list, text);
    if (row >= 0) {
        m_form->ChooseGroup(list.rows[std::size_t(row)].key);
        fill();
        return true;
    }
    return chooseGroup(text, false);
}

// A cancelled chooser changes nothing. Otherwise the pending checks are cleared before the chosen
// asset is loaded into the form.
void AssetWindow::chooseId()
{
    const auto choice = ChooseAsset(this, m_prompter, m_file.db(), AssetChooserKind::Both, QString(), m_form->asset().seq);
    if (!choice)
        return;
    m_checks->clearPending();
    m_form->LoadAsset(choice->key);
    fill();
    m_name->setFocus();
}

// Offers headers only, starting from the asset's current parent. Returns false on cancel, so
// leaveHeader can keep the focus.
bool AssetWindow::chooseHeader(const QString &lookFor)
{
    const auto choice =
        ChooseAsset(this, m_prompter, m_file.db(), AssetChooserKind::Headers, lookFor, m_form->asset().parentSeq);
    if (!choice)
        return false;
    m_form->SetHeader(choice->key);
    fill();
    return true;
}

// checkAtOnce is true from the chooser button and false from leaveGroup. When it is set and
// CheckChosenGroup fails, openGroupRequested is emitted with the chosen key.
bool AssetWindow::chooseGroup(const QString &lookFor, bool checkAtOnce)
{
    const auto row = ChooseFromList(this, m_prompter, GroupChooserList(m_file.db()), m_form->chosenGroup(), lookFor);
    if (!row)
        return false;
    m_form->ChooseGroup(row->key);
    fill();
    if (checkAtOnce && !m_form->CheckChosenGroup())
        emit openGroupRequested(row->key);
    return true;
}

// The dialog starts from the current picture, path and style. Only an accepted dialog passes its
// choice to LinkAssetPicture.
void AssetWindow::linkPicture()
{
    const TAsset &a = m_form->asset();
    PictureDialog dialog(m_prompter, m_files, a.picture, m_form->PicturePath(), a.pictureStyle, this);
    if (RunDialog(dialog) != QDialog::Accepted)
        return;
    usecase::LinkAssetPicture(*m_form, dialog.choice());
    fillPicture();
}

void AssetWindow::showFullPicture()
{
    const QString path = m_form->PicturePath();
    // An empty path means there is no picture file to show, so a warning is shown instead of the
    // viewer.
    if (path.isEmpty()) {
        m_prompter.message(QStringLiteral("Picture file is missing"), MessageKind::Warning);
        return;
    }
    // The viewer lives on the stack for this call, and its widgets are its children, so they go
    // with it. The scroll area shows the picture at full size.
    QDialog dialog(this);
    dialog.setWindowTitle(PictureBaseName(path));
    auto *scroll = new QScrollArea(&dialog);
    auto *label = new QLabel(scroll);
    label->setPixmap(QPixmap(path));
    scroll->setWidget(label);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(scroll, 1);
    layout->addWidget(buttons);
    dialog.resize(800, 600);
    RunDialog(dialog);
}

} // namespace fx::ui
