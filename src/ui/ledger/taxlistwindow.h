#pragma once

#include "ui/common/recordlistwindow.h"

#include <QPointer>

#include <cstdint>

namespace fx::ui {

class TaxDialog;
class TaxListModel;

// "Tax Code List": code, type, description, rate and linked account of every tax code,
// consolidated codes in bold.
class TaxListWindow : public RecordListWindow
{
    Q_OBJECT

public:
    TaxListWindow(AssetFile &file, Prompter &prompter, QWidget *parent = nullptr);

    TaxListModel *model() const { return m_model; }
    TaxDialog *taxDialog() const;
    void refresh(std::int64_t locate = 0);

protected:
    void newRecord() override;
    void editRecord() override;
    void deleteRecord() override;

private:
    void openDialog(bool isNew, std::int64_t key);

    TaxListModel *m_model = nullptr;
    QPointer<TaxDialog> m_dialog;
};

} // namespace fx::ui
