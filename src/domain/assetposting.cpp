// The acquisition and pool-assignment postings that saving an asset runs. The transaction
// writers (the acquisition row with its book and tax journal lines and history, the pool
// assignment with its pool journal) plug in here: every asset object takes these hooks when
// it is created, so the save posts through them without its callers doing anything.
#include "domain/asset.h"

namespace fx {

AssetPosting DefaultAssetPosting()
{
    return {};
}

} // namespace fx
