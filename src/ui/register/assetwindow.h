#pragma once

#include "domain/assetentry.h"
#include "register/choosers.h"
#include "store/userguide.h"
#include "ui/common/documentview.h"
#include "ui/register/picturedialog.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;

namespace fx {
class AssetFile;
class Prompter;
} // namespace fx

namespace fx::ui {

class ChooserField;
class DayField;
class DepreciationToDatePanel;
class FileChooser;
class LeaveChecks;
class MoneyField;

// The line under a car's tax that says why less GST is claimed than it holds (the credit stops
// at the GST in the car limit); empty when no cap applies.
QString GstCreditCapText(const TAsset &asset, const QString &moneyFormat);

// "Asset Information": one asset created, looked at, changed, copied or deleted. Every field
// passes its value to the asset when it is left; a refused value keeps the focus. Nothing is
// written before OK.
// The window and its buttons are in assetwindow.cpp; each page is built, filled and checked in
// its own file (assetprofilepage.cpp, assetacquisitionpage.cpp, assetdetailspages.cpp).
class AssetWindow : public DocumentView
{
    Q_OBJECT

public:
    static constexpr HelpTopic kHelpTopic = HelpTopic::AssetEntry;

    AssetWindow(AssetFile &file, Prompter &prompter, FileChooser &files, bool insuranceMode, bool maintenanceMode,
                QWidget *parent = nullptr);
    ~AssetWindow() override;

    // The argument: the asset's key (0 or none for a new asset), or a map with "asset" and
    // "page" (0 to 3).
    void setArgument(const QVariant &argument) override;
    void displayFormatsChanged(const OpenFileState &state) override;
    // OpenAssetForm: a new asset (key 0), the asset shown (brought forward only) or another.
    void openAsset(std::int64_t key, int page = 0);
    // The group's settings were saved in the group window.
    void groupSettingsChanged(std::int64_t groupKey);
    // Whether the service log entry window exists (the "Service" button shows then).
    void setServiceAvailable(bool available);
    // Whether the window shows this saved asset.
    bool showsAsset(std::int64_t assetSeq) const;
    // A service entry of the asset shown was saved: its log is read again, and a next service
    // date (unless null) goes into the asset, whose save keeps it.
    void serviceLogChanged(std::int64_t assetSeq, Day nextServiceDue);
    // A policy's assets were saved: the asset shown takes its policy from the file, so that its
    // own save does not undo the change.
    void policyAssignmentsChanged();

    AssetEntryForm &form() { return *m_form; }
    QTabWidget *pages() const { return m_pages; }

signals:
    // Assets were saved or deleted: the windows that show assets read them again.
    void assetsChanged();
    // The group window on a group whose settings must be completed.
    void openGroupRequested(std::int64_t groupKey);
    void serviceRequested(std::int64_t assetSeq);
    // A line of the service log grid opened.
    void serviceEntryRequested(std::int64_t assetSeq, std::int64_t serviceSeq);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildProfilePage();
    void buildAcquisitionPage();
    QGroupBox *buildDepreciationSide(int side);
    void buildDetailsPage();
    void buildServicePage();
    void buildInsurancePage();
    QWidget *pageHeading(QWidget *page);
    void buildButtons();
    void wireChecks();

    // Shows the asset and the layout it calls for. A field left whose check has not run yet
    // keeps what was typed into it.
    void fill();
    bool settled(const QWidget *field) const;
    // The pages' parts of fill(), each beside the building of its page.
    void fillProfilePage(const AssetEntryLayout &layout);
    void fillAcquisitionPage(const AssetEntryLayout &layout);
    void fillPanel(const AssetEntryLayout &layout);
    void fillDetailsPages();
    void fillInsurancePage();
    void fillPicture();
    void focusFirstField();
    void pageChanged(int index);

    // Field checks; true when the value stands.
    bool leaveId();
    bool leaveHeader();
    bool leaveGroup();
    bool leaveDate();
    bool leaveNumber(QLineEdit *edit, const std::function<bool(double)> &apply);
    void chooseId();
    bool chooseHeader(const QString &lookFor);
    bool chooseGroup(const QString &lookFor, bool checkAtOnce);
    void showLifeHistory(int side);

    // A field that names an entry of a chooser list (tax code, card, custom-list entry,
    // policy): it completes from the list, its button opens the chooser, and leaving it with
    // a text that names no entry opens the chooser with that text.
    struct ListField
    {
        ChooserField *field = nullptr;
        std::function<ChooserList()> list;
        std::function<std::int64_t()> current;
        std::function<void(std::int64_t)> set;
    };
    void addListField(const ListField &field);
    void addCardField(int cardType);
    bool leaveListField(const ListField &field);
    bool chooseListField(const ListField &field, const QString &lookFor);

    void okClicked();
    void copyClicked();
    void deleteClicked();
    void journalsClicked();
    void barcodeClicked();
    void linkPicture();
    void showFullPicture();
    void focusCheckField(const AssetValidation &check);

    AssetFile &m_file;
    Prompter &m_prompter;
    FileChooser &m_files;
    std::unique_ptr<AssetEntryForm> m_form;
    LeaveChecks *m_checks = nullptr;
    bool m_filling = false;
    bool m_switchingBack = false;
    int m_page = 0;

    QTabWidget *m_pages = nullptr;
    QList<QLabel *> m_headings;
    QLabel *m_status = nullptr;
    DepreciationToDatePanel *m_toDate = nullptr;
    // "Asset Profile"
    QLabel *m_typeLabel = nullptr;
    QRadioButton *m_detail = nullptr;
    QRadioButton *m_header = nullptr;
    QLabel *m_typeText = nullptr;
    QLabel *m_idLabel = nullptr;
    ChooserField *m_id = nullptr;
    QLineEdit *m_name = nullptr;
    QLabel *m_headerIdLabel = nullptr;
    ChooserField *m_headerId = nullptr;
    QLabel *m_headerNameLabel = nullptr;
    QLabel *m_headerName = nullptr;
    QLabel *m_groupLabel = nullptr;
    ChooserField *m_group = nullptr;
    QLabel *m_writtenOff = nullptr;
    QCheckBox *m_retain = nullptr;
    QCheckBox *m_fuel = nullptr;
    QLabel *m_fuelLabel = nullptr;
    PictureArea *m_picture = nullptr;
    // "Acquisition && Depreciation"
    DayField *m_date = nullptr;
    MoneyField *m_cost = nullptr;
    QLabel *m_taxCodeLabel = nullptr;
    ChooserField *m_taxCode = nullptr;
    QCheckBox *m_taxInclusive = nullptr;
    QLabel *m_taxLabel = nullptr;
    MoneyField *m_tax = nullptr;
    QLabel *m_gstCap = nullptr;
    QGroupBox *m_panel = nullptr;
    struct SideWidgets
    {
        QComboBox *method = nullptr;
        QLabel *rateTypeLabel = nullptr;
        QComboBox *rateType = nullptr;
        QLabel *rateLabel = nullptr;
        QLineEdit *rate = nullptr;
        QLabel *lifeLabel = nullptr;
        QLineEdit *life = nullptr;
        QPushButton *lifeHistory = nullptr;
        QLabel *basisLabel = nullptr;
        QComboBox *basis = nullptr;
        QLabel *priorLabel = nullptr;
        MoneyField *prior = nullptr;
        QLabel *openingLabel = nullptr;
        MoneyField *opening = nullptr;
    };
    std::array<SideWidgets, 2> m_side;
    QLabel *m_privateUseLabel = nullptr;
    QLineEdit *m_privateUse = nullptr;
    QLabel *m_reductionsLabel = nullptr;
    MoneyField *m_reductions = nullptr;
    MoneyField *m_reductionsOpening = nullptr;
    QLabel *m_declineLabel = nullptr;
    MoneyField *m_decline = nullptr;
    MoneyField *m_declineOpening = nullptr;
    QLabel *m_carLimitLabel = nullptr;
    MoneyField *m_carLimit = nullptr;
    QLabel *m_thresholdLabel = nullptr;
    MoneyField *m_threshold = nullptr;
    QCheckBox *m_lowValue = nullptr;
    QCheckBox *m_future = nullptr;
    // "Asset Details"
    std::array<ChooserField *, 6> m_cards{};   // by card type 1..5 (index 0 unused)
    std::array<ChooserField *, 3> m_lists{};
    std::array<QLabel *, 3> m_listLabels{};
    QLineEdit *m_serial = nullptr;
    DayField *m_warranty = nullptr;
    std::array<QLineEdit *, 3> m_customFields{};
    std::array<QLabel *, 3> m_customFieldLabels{};
    // "Service Details"
    DayField *m_nextService = nullptr;
    QLineEdit *m_contract = nullptr;
    QTableWidget *m_services = nullptr;
    // "Insurance"
    QWidget *m_insurancePage = nullptr;
    ChooserField *m_policy = nullptr;
    QLabel *m_policyDetails = nullptr;
    MoneyField *m_replacement = nullptr;
    // Buttons
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_new = nullptr;
    QPushButton *m_copy = nullptr;
    QPushButton *m_delete = nullptr;
    QPushButton *m_journals = nullptr;
    QPushButton *m_service = nullptr;
    QPushButton *m_barcode = nullptr;
    QPushButton *m_help = nullptr;
    bool m_serviceAvailable = false;
    bool m_idOutOfTabOrder = false;
};

} // namespace fx::ui
