/*
 * Runs the asset entry window. The constructor builds the pages and buttons, ties each field to a
 * leave check, then starts on a new asset. A field's check hands its value to the AssetEntryForm
 * in m_form, and fill() redraws every page from the form's asset and layout. m_page holds the page
 * last accepted, and m_switchingBack marks page changes made by code, so pageChanged runs the
 * profile-page checks only when the user leaves that page. OK, Copy and Delete go through use
 * cases that act on the form, and emit assetsChanged once they are done.
 */
#include "ui/register/assetwindow.h"

#include "ui/register/assetsummary.h"
#include "ui/register/assetwindowfields.h"

#include "register/assetlistview.h"
#include "store/assetfile.h"
#include "store/codetables.h"
#include "store/database.h"
#include "store/prompter.h"
#include "ui/common/dialogrunner.h"
#include "ui/common/help.h"
#include "ui/common/leavechecks.h"
#include "ui/ledger/transactionjournaldialog.h"
#include "usecases/assetactions.h"
#include "usecases/registeractions.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

// "Asset Information": the window, its buttons, the checks on leaving its fields and the
// showing of the asset. Each page is built and filled in its own file: assetprofilepage.cpp,
// assetacquisitionpage.cpp and assetdetailspages.cpp.

namespace fx::ui {

using namespace assetwindow;

// --- the window ---------------------------------------------------------------------------------

AssetWindow::AssetWindow(AssetFile &file, Prompter &prompter, FileChooser &files, bool insuranceMode,
                         bool maintenanceMode, QWidget *parent)
    : DocumentView(parent), m_file(file), m_prompter(prompter), m_files(files),
      m_form(std::make_unique<AssetEntryForm>(file, prompter, insuranceMode, maintenanceMode))
{
    setWindowTitle(QStringLiteral("Asset Information"));
    m_checks = new LeaveChecks(this, &m_prompter);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pages"));
    // The pages are built before wireChecks, which reaches the fields they create (m_id, m_name,
    // m_date and the others).
    buildProfilePage();
    buildAcquisitionPage();
    buildDetailsPage();
    buildServicePage();
    buildInsurancePage();
    buildButtons();

    auto *buttons = new QHBoxLayout;
    // Help is added after the stretch so it stands apart at the right; the other buttons sit
    // together on the left.
    for (QPushButton *b : {m_ok, m_cancel, m_new, m_copy, m_delete, m_journals, m_service, m_barcode})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(m_help);
    // A sold, written-off or pooled asset says so above every page.
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_status->setStyleSheet(QStringLiteral("font-weight: bold; color: #800000;"));
    // Its line is kept when it is hidden, so the pages do not jump as it comes and goes.
    QSizePolicy keep = m_status->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_status->setSizePolicy(keep);
    // An empty label would otherwise have no height; one line of the font plus two pixels keeps
    // room for the status line.
    m_status->setMinimumHeight(m_status->fontMetrics().lineSpacing() + 2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_status);
    layout->addWidget(m_pages, 1);
    layout->addLayout(buttons);

    // wireChecks names m_ok, m_cancel and the tab bar, so it must run after buildButtons and the
    // page builders.
    wireChecks();
    connect(m_pages, &QTabWidget::currentChanged, this, &AssetWindow::pageChanged);
    InstallHelpKey(this, [this] { OpenHelp(m_prompter, kHelpTopic); });
    ApplyDisplayFormats(this, file.state());
    resize(880, 640);
    // The window always opens on a fresh asset; setArgument or openAsset later switches it to a
    // stored one.
    m_form->NewAsset();
    fill();
}

AssetWindow::~AssetWindow() = default;

QWidget *AssetWindow::pageHeading(QWidget *page)
{
    // All headings are kept in m_headings so that fill() puts the same asset ID and name at the
    // top of every page.
    auto *heading = new QLabel(page);
    heading->setObjectName(QStringLiteral("lblHeading"));
    QFont f = heading->font();
    f.setBold(true);
    heading->setFont(f);
    m_headings << heading;
    return heading;
}

void AssetWindow::buildButtons()
{
    auto make = [this](const char *name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        // With auto-default off, a focused button does not take over Enter, so Enter keeps going
        // to OK, the only default.
        b->setAutoDefault(false);
        return b;
    };
    m_ok = make("cmdOK", QStringLiteral("&OK"));
    m_ok->setDefault(true);
    m_cancel = make("cmdCancel", QStringLiteral("&Cancel"));
    m_new = make("cmdNew", QStringLiteral("&New"));
    m_copy = make("cmdCopy", QStringLiteral("Cop&y"));
    m_delete = make("cmdDelete", QStringLiteral("&Delete"));
    m_journals = make("cmdJournals", QStringLiteral("&Journals"));
    m_service = make("cmdService", QStringLiteral("Ser&vice"));
    m_barcode = make("cmdBarcode", QStringLiteral("&Barcode"));
    m_help = make("cmdHelp", QStringLiteral("&Help"));
    connect(m_ok, &QPushButton::clicked, this, &AssetWindow::okClicked);
    connect(m_cancel, &QPushButton::clicked, this, &AssetWindow::closeView);
    // Key 0 makes openAsset start a fresh asset.
    connect(m_new, &QPushButton::clicked, this, [this] { openAsset(0, 0); });
    connect(m_copy, &QPushButton::clicked, this, &AssetWindow::copyClicked);
    connect(m_delete, &QPushButton::clicked, this, &AssetWindow::deleteClicked);
    connect(m_journals, &QPushButton::clicked, this, &AssetWindow::journalsClicked);
    connect(m_service, &QPushButton::clicked, this, [this] {
        // An unsaved asset (seq 0) has no service log, so the click does nothing.
        if (m_form->asset().seq != 0)
            emit serviceRequested(m_form->asset().seq);
    });
    connect(m_barcode, &QPushButton::clicked, this, &AssetWindow::barcodeClicked);
    connect(m_help, &QPushButton::clicked, this, [this] { OpenHelp(m_prompter, kHelpTopic); });
}

void AssetWindow::wireChecks()
{
    m_checks->skipTowards(m_cancel);
    m_checks->add(m_id->lineEdit(), [this] { return leaveId(); }, {m_ok});
    // The name check never refuses; it passes the text to the form and redraws.
    m_checks->add(m_name, [this] {
        m_form->SetDescription(m_name->text());
        // With automatic numbering the ID joins the tab order once the name was left.
        if (m_idOutOfTabOrder) {
            m_id->lineEdit()->setFocusPolicy(Qt::StrongFocus);
            m_idOutOfTabOrder = false;
        }
        fill();
        return true;
    });
    m_checks->add(m_headerId->lineEdit(), [this] { return leaveHeader(); });
    m_checks->add(m_group->lineEdit(), [this] { return leaveGroup(); });
    m_checks->add(m_date, [this] { return leaveDate(); }, {m_pages->tabBar()});
    m_checks->add(m_cost, [this] {
        // A value typed into the field wins; with none typed, the field's current value goes to
        // the form.
        m_form->SetCost(m_cost->typedValue().value_or(m_cost->value()));
        fill();
        return true;
    });
    m_checks->add(m_privateUse, [this] {
        return leaveNumber(m_privateUse, [this](double v) { return m_form->LeavePrivateUse(v); });
    });
    // Two depreciation sides, indexed 0 and 1. The lambdas hold w by reference into m_side, which
    // lives as long as the window.
    for (int side = 0; side < 2; ++side) {
        SideWidgets &w = m_side[std::size_t(side)];
        m_checks->add(w.rate, [this, side, &w] {
            return leaveNumber(w.rate, [this, side](double v) { return m_form->LeaveRate(side, v); });
        });
        m_checks->add(w.life, [this, side, &w] {
            return leaveNumber(w.life, [this, side](double v) { return m_form->LeaveLife(side, v); });
        });
        m_checks->add(w.opening, [this, side, &w] {
            const Money value = w.opening->typedValue().value_or(w.opening->value());
            // The book side sets the book opening value; the other side sets the notional opening
            // value.
            if (side == SideBook)
                m_form->SetBookOpening(value);
            else
                m_form->SetNotionalOpening(value);
            fill();
            return true;
        });
    }
    m_checks->add(m_reductionsOpening, [this] {
        m_form->SetReductionsOpening(m_reductionsOpening->typedValue().value_or(m_reductionsOpening->value()));
        fill();
        return true;
    });
    m_checks->add(m_warranty, [this] {
        m_form->SetWarrantyDate(m_warranty->value());
        // The form may change the date it is given, so the field is set back to the value the
        // asset kept.
        m_warranty->setValue(m_form->asset().warrantyDate);
        return true;
    });
    m_checks->add(m_nextService, [this] {
        m_form->SetNextServiceDue(m_nextService->value());
        m_nextService->setValue(m_form->asset().nextServiceDue);
        return true;
    });
    m_checks->add(m_replacement, [this] {
        m_form->SetReplacementValue(m_replacement->typedValue().value_or(m_replacement->value()));
        return true;
    });
}

// --- opening and showing ------------------------------------------------------------------------

void AssetWindow::setArgument(const QVariant &argument)
{
    // A map such as {asset: 42, page: 2} opens asset 42 on page 2. A plain 42 opens it on page 0.
    // An empty argument gives key 0 and a new asset.
    std::int64_t key = 0;
    int page = 0;
    if (argument.typeId() == QMetaType::QVariantMap) {
        const QVariantMap map = argument.toMap();
        key = map.value(QStringLiteral("asset")).toLongLong();
        page = map.value(QStringLiteral("page")).toInt();
    } else {
        key = argument.toLongLong();
    }
    openAsset(key, page);
}

void AssetWindow::displayFormatsChanged(const OpenFileState &)
{
    fill();
}

void AssetWindow::openAsset(std::int64_t key, int page)
{
    const TAsset &a = m_form->asset();
    // Pending checks are dropped so that a half-checked field of the previous asset does not run
    // against the one opened now.
    m_checks->clearPending();
    // The asset already shown and loaded is not read again, and its page is not changed, so its
    // unsaved edits stay.
    if (key != 0 && key == a.seq && a.recordState == TAsset::RecordState::Loaded)
        return;
    if (key == 0)
        m_form->NewAsset();
    else if (!m_form->LoadAsset(key))
        m_prompter.message(QStringLiteral("The asset could not be found. It may have been deleted."), MessageKind::Warning);
    fill();
    // Marks this switch as made by code, so pageChanged only records the index and does not run
    // the profile-page checks.
    m_switchingBack = true;
    // Pages outside 0..3 are clamped: for example, 7 opens page 3 and -1 opens page 0.
    m_pages->setCurrentIndex(std::clamp(page, 0, 3));
    m_page = m_pages->currentIndex();
    m_switchingBack = false;
    // Focus is placed only when the profile page shows, since the first fields live there.
    if (m_page == 0)
        focusFirstField();
}

void AssetWindow::focusFirstField()
{
    const bool isNew = m_form->asset().recordState == TAsset::RecordState::New;
    // With automatic numbering the ID takes focus only on a click. The name check in wireChecks
    // puts it back in the tab order once the name has been left.
    if (m_form->autoNumbering()) {
        // The ID is given; it stays out of the tab order until the name has been left once.
        m_id->lineEdit()->setFocusPolicy(Qt::ClickFocus);
        m_idOutOfTabOrder = true;
        m_name->setFocus();
    } else if (isNew) {
        m_id->setFocus();
    } else {
        m_name->setFocus();
    }
}

void AssetWindow::groupSettingsChanged(std::int64_t groupKey)
{
    m_form->GroupSettingsChanged(groupKey);
    fill();
}

void AssetWindow::setServiceAvailable(bool available)
{
    m_serviceAvailable = available;
    fill();
}

bool AssetWindow::showsAsset(std::int64_t assetSeq) const
{
    const TAsset &a = m_form->asset();
    // Key 0 never matches, so an unsaved new asset is never reported as shown.
    return assetSeq != 0 && a.seq == assetSeq && a.recordState == TAsset::RecordState::Loaded;
}

void AssetWindow::policyAssignmentsChanged()
{
    const std::int64_t seq = m_form->asset().seq;
    if (!showsAsset(seq))
        return;
    // Only the policy is taken from the stored row; the asset's other unsaved edits stay as they
    // are.
    if (const std::optional<AssetRow> stored = LoadAssetRow(m_file.db(), seq)) {
        m_form->SetPolicy(stored->policySeq);
        fill();
    }
}

void AssetWindow::serviceLogChanged(std::int64_t assetSeq, Day nextServiceDue)
{
    if (!showsAsset(assetSeq))
        return;
    m_form->ReloadServices();
    // A null date leaves the asset's own next service date untouched.
    if (!nextServiceDue.isNull())
        m_form->SetNextServiceDue(nextServiceDue);
    fill();
}

bool AssetWindow::settled(const QWidget *field) const
{
    // A field is settled when no leave check is waiting on it.
    return !m_checks->isPending(field);
}

void AssetWindow::fill()
{
    // m_filling is true for the whole time the widgets are being set here, and false again at the
    // end.
    m_filling = true;
    const TAsset &a = m_form->asset();
    const AssetEntryLayout l = m_form->Layout();
    // For example, an asset with ID "A12" and name "Laptop" gives the formatted ID, three spaces,
    // then "Laptop" on every page's heading.
    const QString heading = FormatAssetID(a.id) + QStringLiteral("   ") + a.description;
    for (QLabel *h : m_headings)
        h->setText(heading);
    m_status->setText(AssetStatusText(a));
    m_status->setVisible(!m_status->text().isEmpty());

    fillProfilePage(l);
    // A header asset has only its profile.
    for (int i = 1; i <= 3; ++i)
        m_pages->setTabVisible(i, !l.header);
    // Tab 4 is the insurance page: it shows only when the layout asks for it and the asset is not
    // a header. Tabs 1 to 3 depend on the header flag alone.
    m_pages->setTabVisible(4, !l.header && l.insurancePage);
    fillAcquisitionPage(l);
    fillDetailsPages();
    fillInsurancePage();

    // Buttons
    showAll({m_journals, m_barcode}, !l.header);
    m_service->setVisible(!l.header && m_serviceAvailable);
    // Service and Barcode need a saved asset (seq not 0). Delete depends only on the file's delete
    // right.
    m_service->setEnabled(a.seq != 0);
    m_barcode->setEnabled(a.seq != 0);
    m_delete->setEnabled(m_file.state().Rights.CanDelete);
    m_filling = false;
}

void AssetWindow::pageChanged(int index)
{
    // A page change made by code is only recorded.
    if (m_switchingBack) {
        m_page = index;
        return;
    }
    if (m_page == int(EntryPage::Profile) && index != m_page) {
        // A new asset leaves its first page with an ID, a name and a complete group. The fields
        // left on that page are checked first (not the one the new page gave the focus).
        m_checks->commit(false);
        AssetEntryForm::PageLeave leave = m_form->LeaveProfilePage();
        // When the form asks for a group, the chooser opens. If the user picks one, the page is
        // judged again with that group.
        if (leave == AssetEntryForm::PageLeave::ChooseGroup && chooseGroup(QString(), false))
            leave = m_form->LeaveProfilePage();
        fill();
        if (leave != AssetEntryForm::PageLeave::Allowed) {
            m_switchingBack = true;
            m_pages->setCurrentIndex(int(EntryPage::Profile));
            m_switchingBack = false;
            // The focus goes to the first gap: an incomplete group opens the group window;
            // otherwise the empty ID, then the empty name, otherwise the group field.
            if (leave == AssetEntryForm::PageLeave::GroupIncomplete)
                emit openGroupRequested(m_form->asset().groupSeq);
            else if (m_form->asset().id.trimmed().isEmpty())
                m_id->setFocus();
            else if (m_form->asset().description.trimmed().isEmpty())
                m_name->setFocus();
            else
                m_group->setFocus();
            return;
        }
    }
    m_page = index;
}

void AssetWindow::addListField(const ListField &f)
{
    // Typed text completes from the list, and the field's button opens the chooser with no text to
    // look for.
    f.field->setCompletion(ListCompletion(f.list));
    connect(f.field, &ChooserField::chooserRequested, this, [this, f] { chooseListField(f, QString()); });
    m_checks->add(f.field->lineEdit(), [this, f] { return leaveListField(f); });
}

bool AssetWindow::leaveListField(const ListField &f)
{
    // A read-only field passes without changing the asset.
    if (f.field->lineEdit()->isReadOnly())
        return true;
    const QString text = f.field->text();
    // Empty text clears the entry (key 0).
    if (text.isEmpty()) {
        f.set(0);
        fill();
        return true;
    }
    const ChooserList list = f.list();
    // Text matching a row sets that row's key without opening the chooser.
    const int row = ChooserRowWithText(list, text);
    if (row >= 0) {
        f.set(list.rows[std::size_t(row)].key);
        fill();
        return true;
    }
    // A text that names no entry opens the chooser with it; cancelling keeps the focus here.
    return chooseListField(f, text);
}

bool AssetWindow::chooseListField(const ListField &f, const QString &lookFor)
{
    const auto row = ChooseFromList(this, m_prompter, f.list(), f.current(), lookFor);
    // A cancelled chooser returns false, so a leave check that called it refuses, and the field
    // keeps the focus.
    if (!row)
        return false;
    f.set(row->key);
    fill();
    return true;
}

// --- buttons ------------------------------------------------------------------------------------

void AssetWindow::focusCheckField(const AssetValidation &check)
{
    // A check with no page neither moves the page nor the focus.
    if (check.page.isEmpty())
        return;
    m_switchingBack = true;
    m_pages->setCurrentIndex(int(EntryPageNamed(check.page)));
    m_page = m_pages->currentIndex();
    m_switchingBack = false;
    QWidget *field = nullptr;
    // The field name picks the widget to focus. A name not in this list only switches the page,
    // and a hidden field is not focused.
    if (check.field == u"Asset ID")
        field = m_id;
    else if (check.field == u"Asset Name")
        field = m_name;
    else if (check.field == u"Asset Group")
        field = m_group;
    else if (check.field == u"Acquisition Date")
        field = m_date;
    else if (check.field == u"Purchase Price")
        field = m_cost;
    else if (check.field == u"Tax Code")
        field = m_taxCode;
    if (field && field->isVisible())
        field->setFocus();
}

void AssetWindow::okClicked()
{
    // A pending field check that refuses stops OK before anything is saved.
    if (!m_checks->commit())
        return;
    if (!usecase::SaveAssetEntry(*m_form).done()) {
        fill();
        focusCheckField(m_form->lastCheck);
        // A group with incomplete settings also opens the group window on that group.
        if (m_form->lastCheck.code == AssetCheck::GroupIncomplete)
            emit openGroupRequested(m_form->asset().groupSeq);
        return;
    }
    emit assetsChanged();
    closeView();
}

void AssetWindow::copyClicked()
{
    if (!m_checks->commit())
        return;
    if (!usecase::CopyAssetEntry(*m_form).done()) {
        fill();
        focusCheckField(m_form->lastCheck);
        return;
    }
    emit assetsChanged();
    fill();
    // After a copy, the window goes back to the profile page and focuses the name or the ID, the
    // same way as for a new asset.
    m_switchingBack = true;
    m_pages->setCurrentIndex(int(EntryPage::Profile));
    m_page = 0;
    m_switchingBack = false;
    if (m_form->autoNumbering())
        m_name->setFocus();
    else
        m_id->setFocus();
}

void AssetWindow::deleteClicked()
{
    // Pending checks are dropped, not run, so a field left half-typed cannot block the delete.
    m_checks->clearPending();
    if (!usecase::DeleteAssetEntry(*m_form).done())
        return;
    emit assetsChanged();
    closeView();
}

void AssetWindow::journalsClicked()
{
    if (!m_checks->commit())
        return;
    // If the form gives no preview, no dialog opens.
    if (!m_form->PreviewJournals())
        return;
    const TAsset &a = m_form->asset();
    TransactionJournalDialog dialog(m_file, m_prompter, FormatAssetID(a.id), a.description, QString(), true, this);
    // Only an accepted dialog makes the form take the previewed accounts.
    if (RunDialog(dialog) == QDialog::Accepted)
        m_form->UsePreviewAccounts();
}

void AssetWindow::barcodeClicked()
{
    const TAsset &a = m_form->asset();
    // Labels are queued only for a saved asset.
    if (a.seq != 0)
        usecase::QueueAssetLabel(m_file, m_prompter, a.seq, FormatAssetID(a.id));
}

void AssetWindow::keyPressEvent(QKeyEvent *event)
{
    // Keys that HandleEntryKeys does not take go on to DocumentView.
    if (!HandleEntryKeys(event, *this, m_ok))
        DocumentView::keyPressEvent(event);
}

} // namespace fx::ui
