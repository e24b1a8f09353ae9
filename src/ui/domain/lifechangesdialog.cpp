/*
 * A dialog for one asset's list of effective-life changes. The grid shows ShowLifeList's rows and
 * the spin box holds the life to enter. Add/Update, OK and Delete hand the entry to an
 * EffectiveLifeChanges object built over the same list. Add/Update and OK pass through follow,
 * which turns the rule's outcome into closing, redrawing the grid or returning to the entry.
 * Messages go to the prompter given or, when none is passed, to a DialogPrompter the dialog owns.
 */
#include "ui/domain/lifechangesdialog.h"

#include "ui/common/dialogprompter.h"
#include "ui/common/help.h"

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace fx::ui {

// Member order matters: m_ownPrompter is declared before m_prompter and m_changes, so it already
// exists when m_prompter takes its address and m_changes binds to it.
LifeChangesDialog::LifeChangesDialog(TLifeList &list, int method, Day finYearStart, Prompter *prompter, QWidget *parent)
    : QDialog(parent),
      m_ownPrompter(prompter ? nullptr : std::make_unique<DialogPrompter>(this)),
      m_prompter(prompter ? prompter : m_ownPrompter.get()),
      m_list(list),
      m_changes(list, method, finYearStart, *m_prompter)
{
    setObjectName(QStringLiteral("frmLifeChanges"));
    setWindowTitle(QStringLiteral("Changes in Effective Life (Years)"));

    m_grid = new QTableWidget(0, 4, this);
    m_grid->setObjectName(QStringLiteral("grdLife"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Years"), QStringLiteral("From"), QStringLiteral("To"),
                                       QStringLiteral("Effective")});
    m_grid->verticalHeader()->hide();
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->horizontalHeader()->setStretchLastSection(true);

    m_life = new QDoubleSpinBox(this);
    m_life->setObjectName(QStringLiteral("txtLife"));
    m_life->setDecimals(2);
    m_life->setRange(0, 999.99);
    m_life->setValue(m_list.LastLifeYears());
    auto *lifeLabel = new QLabel(QStringLiteral("Effective &Life (Years):"), this);
    lifeLabel->setBuddy(m_life);

    m_add = new QPushButton(QStringLiteral("Add / Update"), this);
    m_add->setObjectName(QStringLiteral("cmdAdd"));
    m_delete = new QPushButton(QStringLiteral("&Delete"), this);
    m_delete->setObjectName(QStringLiteral("cmdDelete"));
    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setDefault(true);
    m_close = new QPushButton(QStringLiteral("Cl&ose"), this);
    m_close->setObjectName(QStringLiteral("cmdClose"));
    m_help = new QPushButton(QStringLiteral("&Help"), this);
    m_help->setObjectName(QStringLiteral("cmdHelp"));
    // OK stays the only default button; the others lose auto-default so that Enter presses OK
    // rather than a focused button.
    for (QPushButton *b : {m_add, m_delete, m_close, m_help})
        b->setAutoDefault(false);

    auto *entry = new QHBoxLayout;
    entry->addWidget(lifeLabel);
    entry->addWidget(m_life);
    entry->addWidget(m_add);
    entry->addWidget(m_delete);
    entry->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_close);
    buttons->addWidget(m_help);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    layout->addLayout(entry);
    layout->addLayout(buttons);

    // Tab runs from the entry to Add, Delete, the grid, then OK, Close and Help, so after typing a
    // life the next key reaches Add.
    setTabOrder(m_life, m_add);
    setTabOrder(m_add, m_delete);
    setTabOrder(m_delete, m_grid);
    setTabOrder(m_grid, m_ok);
    setTabOrder(m_ok, m_close);
    setTabOrder(m_close, m_help);

    connect(m_add, &QPushButton::clicked, this, &LifeChangesDialog::addOrUpdate);
    connect(m_ok, &QPushButton::clicked, this, &LifeChangesDialog::okClicked);
    connect(m_delete, &QPushButton::clicked, this, &LifeChangesDialog::deleteClicked);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    // F1 in keyPressEvent opens the same topic.
    connect(m_help, &QPushButton::clicked, this, [this] { OpenHelp(*m_prompter, kHelpTopic); });

    refreshGrid();
    m_life->setFocus();
    m_life->selectAll();
    resize(460, 300);
}

LifeChangesDialog::~LifeChangesDialog() = default;

double LifeChangesDialog::enteredLife() const
{
    return m_life->value();
}

void LifeChangesDialog::setEnteredLife(double life)
{
    m_life->setValue(life);
}

void LifeChangesDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        OpenHelp(*m_prompter, kHelpTopic);
        return;
    }
    QDialog::keyPressEvent(event);
}

void LifeChangesDialog::refreshGrid()
{
    const QList<QStringList> rows = m_list.ShowLifeList();
    m_grid->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        // Reads four strings from each row; the Years column is right-aligned and the others
        // left-aligned.
        for (int c = 0; c < 4; ++c) {
            auto *item = new QTableWidgetItem(rows[r][c]);
            item->setTextAlignment(c == 0 ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
            m_grid->setItem(r, c, item);
        }
    }
    // The last row is selected; an empty list leaves nothing selected.
    if (!rows.isEmpty())
        m_grid->selectRow(int(rows.size()) - 1);
}

void LifeChangesDialog::addOrUpdate()
{
    // interpretText commits typed but unconfirmed text into value(), so a number typed without
    // leaving the box is the one passed on.
    m_life->interpretText();
    follow(m_changes.AddOrUpdate(enteredLife()));
}

void LifeChangesDialog::okClicked()
{
    m_life->interpretText();
    follow(m_changes.Ok(enteredLife()));
}

void LifeChangesDialog::follow(EffectiveLifeChanges::Outcome outcome)
{
    // Close accepts the dialog, and Applied re-reads the grid. Refused puts the cursor back in the
    // entry with its text selected for retyping. Ignored leaves everything as it is.
    switch (outcome) {
    case EffectiveLifeChanges::Outcome::Close:
        accept();
        break;
    case EffectiveLifeChanges::Outcome::Applied:
        refreshGrid();
        break;
    case EffectiveLifeChanges::Outcome::Refused:
        m_life->setFocus();
        m_life->selectAll();
        break;
    case EffectiveLifeChanges::Outcome::Ignored:
        break;
    }
}

void LifeChangesDialog::deleteClicked()
{
    // The grid is redrawn and the entry reset to the list's new last life only when a change was
    // removed.
    if (m_changes.DeleteLast()) {
        refreshGrid();
        m_life->setValue(m_list.LastLifeYears());
    }
}

} // namespace fx::ui
