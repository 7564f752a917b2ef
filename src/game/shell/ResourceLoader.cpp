#include "game/shell/ResourceLoader.h"

#include "engine/Log.h"

namespace trove {

std::shared_ptr<const eng::Asset> ResourceLoader::GetResource(const std::string& key) {
    auto it = Pool.find(key);
    return it == Pool.end() ? nullptr : it->second;
}

std::shared_ptr<const eng::Asset> ResourceLoader::Keep(const std::string& path,
                                                       std::shared_ptr<const eng::Asset> asset) {
    if (asset && !asset->ok) {
        eng::LogWarn("ResourceLoader: nothing loaded from '{}': {}", path, asset->error);
        asset.reset();
    } else if (!asset) {
        eng::LogWarn("ResourceLoader: nothing loaded from '{}'", path);
    }
    auto [it, added] = Pool.try_emplace(path, asset);
    // The first completed load wins, except that an empty entry (a load that found nothing) gives
    // way to a real asset; otherwise a path that failed once would never be cached again.
    if (!added && !it->second && asset) it->second = asset;
    return asset;
}

}  // namespace trove
