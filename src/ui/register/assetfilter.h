#pragma once

#include <cstdint>
#include <functional>

class QWidget;

namespace fx {
class Database;
class Prompter;
}

namespace fx::ui {

class ChooserField;
class LeaveChecks;

// An asset ID box that filters a list by one detail asset. Leaving the box looks the typed ID
// up (an ID that is not found opens the asset finder with it); the box's button opens the
// finder. `chosen` gets the key of the asset now chosen (0: every asset); `current` gives the
// key the finder starts on.
void ConnectAssetFilter(QWidget *owner, LeaveChecks &checks, ChooserField *field, Prompter &prompter, Database &db,
                        std::function<std::int64_t()> current, std::function<void(std::int64_t)> chosen);

} // namespace fx::ui
