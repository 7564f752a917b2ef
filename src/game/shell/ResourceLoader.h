#pragma once

#include "engine/Engine.h"
#include "engine/res/Resources.h"

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>

namespace trove {

// What a loaded asset is taken as: the asset itself, or any type with
//   static std::shared_ptr<const T> FromAsset(const eng::Asset&)
// that gives null when the asset is not one.
template <typename T>
[[nodiscard]] std::shared_ptr<const T> AssetAs(const std::shared_ptr<const eng::Asset>& asset) {
    if (!asset) return nullptr;
    if constexpr (std::is_same_v<T, eng::Asset>)
        return asset;
    else
        return T::FromAsset(*asset);
}

// The level managers' asset loader, with a cache that lives for the whole process (scene reloads
// keep it) and is never emptied.
class ResourceLoader {
  public:
    // Path under the assets folder -> the asset loaded from it. A load that found nothing leaves an
    // empty entry, which counts as absent.
    static inline std::unordered_map<std::string, std::shared_ptr<const eng::Asset>> Pool;

    // The cached asset for `key`, or null.
    [[nodiscard]] static std::shared_ptr<const eng::Asset> GetResource(const std::string& key);

    // Delivers the asset at `path` as a T to `callback` (null when there is none or it is no T): at
    // once from the cache, otherwise when an asynchronous load completes, on the main thread during
    // a later frame. Overlapping loads of one path each load and each call back. `callback` may be
    // empty; it should hold handles, not pointers, since the scene may have changed by then.
    template <typename T = eng::Asset>
    static void Load(eng::Engine& engine, const std::string& path,
                     std::function<void(std::shared_ptr<const T>)> callback) {
        if (auto cached = GetResource(path)) {
            if (callback) callback(AssetAs<T>(cached));
            return;
        }
        engine.GetResources().LoadAsync(
            path, [path, callback = std::move(callback)](std::shared_ptr<const eng::Asset> asset) {
                auto found = Keep(path, std::move(asset));
                if (callback) callback(AssetAs<T>(found));
            });
    }

  private:
    // Caches a completed load and gives what it found (null for a failed load).
    static std::shared_ptr<const eng::Asset> Keep(const std::string& path,
                                                  std::shared_ptr<const eng::Asset> asset);
};

}  // namespace trove
