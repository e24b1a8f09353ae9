#pragma once

// Assets and cards for the tests, entered as the asset window enters them.
#include "store/assetfile.h"

#include <QString>

#include <cstdint>

namespace fx::test {

// A detail asset "Item <id>" of a group, acquired on a day for a cost (tax inclusive), with an
// optional location and header; its key.
std::int64_t AddDetailAsset(AssetFile &file, const QString &id, Day acquired, Money cost, std::int64_t group = 1,
                            std::int64_t location = 0, std::int64_t header = 0);
// A header asset "Header <id>".
std::int64_t AddHeaderAsset(AssetFile &file, const QString &id);
// A card of a type; its key.
std::int64_t AddCard(Database &db, int cardType, const QString &name, const QString &firstName = {});

} // namespace fx::test
