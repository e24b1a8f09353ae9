#include "ui/interchange/interchangeviews.h"

#include "shell/commands.h"
#include "ui/interchange/importdialogs.h"
#include "ui/shell/mainwindow.h"
#include "ui/shell/shellregistry.h"

namespace fx::ui {

void RegisterInterchangeViews(ShellRegistry &r)
{
    const struct { const QString &command; ImportKind kind; } imports[] = {
        {cmd::ImportAssets, ImportKind::Assets},   {cmd::ImportService, ImportKind::ServiceLog},
        {cmd::ImportGroups, ImportKind::Groups},   {cmd::ImportCards, ImportKind::Cards},
        {cmd::ImportAccounts, ImportKind::Accounts}, {cmd::ImportBookOwdv, ImportKind::BookOwdv}};
    for (const auto &i : imports) {
        const ImportKind kind = i.kind;
        r.addAction(i.command, [kind](MainWindow &w) { RunImport(w, kind); });
    }
}

} // namespace fx::ui
