#pragma once

#include "register/servicelog.h"
#include "store/userguide.h"
#include "ui/common/recordlistwindow.h"
#include "ui/common/rowlistmodel.h"

#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace fx::ui {

class ChooserField;
class DayField;
class LeaveChecks;

// The rows of the service log: arrow, "Date", "Asset ID", "Details" (the first line),
// "Service Provider".
class ServiceLogModel : public RowListModel<ServiceLogRow>
{
public:
    explicit ServiceLogModel(QObject *parent = nullptr);

protected:
    QString cell(const ServiceLogRow &row, int column) const override;
};

// "View Service Log": the service entries, newest first, filtered by an asset (typing in its
// box filters at once) and a date range.
class ServiceLogWindow : public RecordListWindow
{
    Q_OBJECT

public:
    static constexpr HelpTopic kHelpTopic = HelpTopic::ServiceLog;

    ServiceLogWindow(AssetFile &file, Prompter &prompter, QWidget *parent = nullptr);

    ServiceLogModel *model() const { return m_model; }
    ChooserField *assetFilter() const { return m_asset; }
    DayField *fromFilter() const { return m_from; }
    DayField *toFilter() const { return m_to; }
    const ServiceLogFilter &filter() const { return m_filter; }
    void refresh() override;
    bool canDeleteEntry() const override;
    void deleteEntry() override { deleteRecord(); }

signals:
    // Opens "Service Log Entry": an entry (with its asset), or a new one (for the asset of
    // the filter, 0 for none).
    void editRequested(std::int64_t assetSeq, std::int64_t serviceSeq);
    // An entry of the asset was deleted.
    void entryDeleted(std::int64_t assetSeq);

protected:
    void newRecord() override;
    void editRecord() override;
    void deleteRecord() override;

private:
    void assetTyped(const QString &text);
    void chooseAsset();
    void datesChanged();

    ServiceLogModel *m_model = nullptr;
    ChooserField *m_asset = nullptr;
    QLabel *m_assetName = nullptr;
    DayField *m_from = nullptr;
    DayField *m_to = nullptr;
    ServiceLogFilter m_filter;
};

// "Service Log Entry": one service entry of an asset. A new entry for an asset shows the
// asset; a new entry without one lets the asset be typed or chosen; an existing entry keeps
// its asset. OK checks and saves, and a next service date entered goes to the asset.
class ServiceEntryWindow : public DocumentView
{
    Q_OBJECT

public:
    static constexpr HelpTopic kHelpTopic = HelpTopic::ServiceLog;

    ServiceEntryWindow(AssetFile &file, Prompter &prompter, QWidget *parent = nullptr);

    // The argument: the asset's key (a new entry for it), or a map with "asset" and "service"
    // (0 for a new entry).
    void setArgument(const QVariant &argument) override;
    void open(std::int64_t assetSeq, std::int64_t serviceSeq);
    // Says whether the asset window shows an asset: its next service date then goes there.
    void setAssetShownElsewhere(std::function<bool(std::int64_t)> shown) { m_assetShown = std::move(shown); }

    std::int64_t serviceKey() const { return m_key; }
    std::int64_t assetSeq() const { return m_assetSeq; }
    ChooserField *assetField() const { return m_assetId; }
    ChooserField *providerField() const { return m_provider; }
    DayField *dateField() const { return m_date; }
    DayField *nextServiceField() const { return m_next; }
    QPlainTextEdit *detailsField() const { return m_details; }
    QPushButton *okButton() const { return m_ok; }

signals:
    // The entry was saved; `nextServiceDue` is the date entered for the asset (or null).
    void saved(std::int64_t serviceSeq, std::int64_t assetSeq, fx::Day nextServiceDue, bool nextServiceToAssetWindow);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showAsset(std::int64_t assetSeq);
    bool leaveAsset();
    bool chooseAsset(const QString &lookFor);
    void okClicked();

    AssetFile &m_file;
    Prompter &m_prompter;
    LeaveChecks *m_checks = nullptr;
    std::function<bool(std::int64_t)> m_assetShown;
    std::int64_t m_key = 0;
    std::int64_t m_assetSeq = 0;
    std::int64_t m_providerSeq = 0;
    Day m_shownNext; // the asset's next service date as shown, to tell an entered one
    ChooserField *m_assetId = nullptr;
    QLabel *m_assetName = nullptr;
    DayField *m_date = nullptr;
    ChooserField *m_provider = nullptr;
    QPlainTextEdit *m_details = nullptr;
    DayField *m_next = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};

} // namespace fx::ui
