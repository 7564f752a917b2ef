/*
 * Caches engine-made images as textures and moves them to the render device. Named entries
 * (panels, emoji) and rendered text live in separate maps, and a new texture is queued by weak
 * reference for upload. Sync is where the device is used: it releases queued ids, uploads queued
 * pixels and then normally drops the local copy. EndFrame advances the frame counter that dates
 * entries and periodically evicts those held by nobody else, named ones by a byte budget and text
 * by age. Evicted or replaced textures pass through Forget, so their ids wait for the next Sync.
 */
#include "engine/gfx/Textures.h"

#include "engine/Log.h"
#include "engine/gfx/RenderList.h"

#include <algorithm>
#include <cmath>

namespace eng {

Textures::~Textures() {
    // The device may already be gone at process end; ids die with it.
}

// Finding an entry does not refresh its age; TrimNamed judges named entries by whether someone
// still holds the texture.
std::shared_ptr<const Texture> Textures::Find(const std::string& key) const {
    auto it = named_.find(key);
    return it == named_.end() ? nullptr : it->second.texture;
}

std::shared_ptr<const Texture> Textures::GetOrCreate(const std::string& key,
                                                     const std::function<Image()>& make) {
    // `make` runs only on a miss and before this returns, so it may capture the caller's locals by
    // reference.
    if (auto t = Find(key)) return t;
    return Put(key, make());
}

std::shared_ptr<const Texture> Textures::Put(const std::string& key, Image image, bool placeholder) {
    auto t = std::make_shared<Texture>(key, std::move(image), placeholder);
    auto it = named_.find(key);
    // Must come before the entry is overwritten, which may destroy the old texture and with it the
    // only record of its backend id.
    if (it != named_.end()) Forget(it->second.texture);
    named_[key] = {t, frame_};
    pendingUpload_.push_back(t);
    return t;
}

// Call this before the Sync that uploads the texture; afterwards the flag cannot bring back pixels
// already dropped.
void Textures::KeepPixels(const std::shared_ptr<const Texture>& texture) {
    if (!texture) return;
    if (texture->deviceId_ != 0 && texture->image_.Empty())
        LogWarn("Texture '{}' was asked to keep pixels it no longer has", texture->key_);
    // Only textures of this cache come here; the flag is ours to set.
    const_cast<Texture&>(*texture).keepPixels_ = true;
}

// No device is at hand here, so the id is queued for Sync. Zeroing it keeps remaining holders from
// using an id about to be released.
void Textures::Forget(const std::shared_ptr<Texture>& texture) {
    if (texture->deviceId_ != 0) pendingRelease_.push_back(texture->deviceId_);
    texture->deviceId_ = 0;
}

Image Textures::MakeEmoji(std::string_view utf8, std::string_view nameForPlaceholder, bool& placeholder) {
    std::optional<Image> glyph;
    if (fonts_ && fonts_->HasEmojiFont()) glyph = fonts_->RenderEmoji(utf8);
    // A missing font, a missing glyph and an empty glyph all count as a placeholder; the warning
    // below appears once per cache.
    placeholder = !glyph || glyph->Empty();
    if (!placeholder) return std::move(*glyph);
    if (!warnedNoEmoji_) {
        warnedNoEmoji_ = true;
        LogWarn("No colour emoji glyph for '{}' (is fonts-noto-color-emoji installed?); drawing placeholders",
                nameForPlaceholder.empty() ? utf8 : nameForPlaceholder);
    }
    return PlaceholderGlyph(nameForPlaceholder.empty() ? utf8 : nameForPlaceholder, fonts_);
}

std::shared_ptr<const Texture> Textures::Emoji(std::string_view utf8, std::string_view nameForPlaceholder) {
    const std::string key = "emoji:" + std::string(utf8);
    if (auto t = Find(key)) return t;
    bool placeholder = false;
    Image image = MakeEmoji(utf8, nameForPlaceholder, placeholder);
    return Put(key, std::move(image), placeholder);
}

Image Textures::EmojiPixels(std::string_view utf8) {
    // Cached pixels are usually gone after upload; the glyph is then rendered afresh for the
    // caller and not put in the cache.
    if (auto t = Find("emoji:" + std::string(utf8)); t && !t->Pixels().Empty()) return t->Pixels();
    bool placeholder = false;
    return MakeEmoji(utf8, {}, placeholder);
}

std::shared_ptr<const Texture> Textures::Text(std::string_view utf8, int pixelSize, FontWeight weight) {
    // Size and weight lead the key, as in "24b:Play", so the same words in another size or weight
    // get their own texture.
    std::string key = std::to_string(pixelSize) + (weight == FontWeight::Bold ? "b:" : "r:");
    key.append(utf8);
    auto it = text_.find(key);
    if (it != text_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    Image img;
    if (fonts_) img = fonts_->RenderText(utf8, pixelSize, weight);
    if (img.Empty() && !utf8.empty()) {
        // No font: a faint bar the width of the text keeps layouts honest.
        img = Image(std::max(1, static_cast<int>(utf8.size()) * pixelSize / 2), pixelSize);
        for (int y = pixelSize / 3; y < pixelSize * 2 / 3; ++y)
            for (int x = 0; x < img.width; ++x) {
                uint8_t* p = img.At(x, y);
                p[0] = p[1] = p[2] = 255;
                p[3] = 90;
            }
    }
    auto t = std::make_shared<Texture>(key, std::move(img));
    text_[key] = {t, frame_};
    pendingUpload_.push_back(t);
    return t;
}

Sprite Textures::SpriteOf(std::shared_ptr<const Texture> texture, float pixelsPerUnit) const {
    Sprite s;
    s.texture = std::move(texture);
    s.pixelsPerUnit = pixelsPerUnit;
    return s;
}

void Textures::Sync(RenderDevice& device) {
    if (device_ != &device) {
        // A new device (or the first): everything must be uploaded to it.
        device_ = &device;
        // Queued ids belong to the previous device and mean nothing to this one. The upload queue
        // is rebuilt from both maps, whose entries are alive, so the lock below cannot come back
        // empty.
        pendingRelease_.clear();
        pendingUpload_.clear();
        for (auto& [k, e] : named_) pendingUpload_.push_back(e.texture);
        for (auto& [k, e] : text_) pendingUpload_.push_back(e.texture);
        size_t lost = 0;
        for (auto& w : pendingUpload_) {
            const std::shared_ptr<Texture> t = w.lock();
            if (t->deviceId_ != 0 && t->image_.Empty()) ++lost;
            t->deviceId_ = 0;
        }
        // Pixels go once uploaded, so a second device gets only what was made since or kept.
        if (lost > 0) LogWarn("A new render device: {} textures uploaded before cannot be drawn on it", lost);
    }
    for (uint32_t id : pendingRelease_) device.Release(id);
    pendingRelease_.clear();
    for (auto& w : pendingUpload_) {
        const std::shared_ptr<Texture> t = w.lock();
        // Gone before it was drawn (replaced, or let go unused): nothing to upload.
        if (!t || t->deviceId_ != 0 || t->image_.Empty()) continue;
        t->deviceId_ = device.Upload(t->image_);
        // The backend has its copy; ours would only double what a texture costs.
        if (t->deviceId_ != 0 && !t->keepPixels_) t->image_ = Image{};
    }
    pendingUpload_.clear();
}

// A kept texture that is also uploaded counts twice: 100 x 100 pixels take 40,000 bytes here and
// as many on the device.
size_t Textures::Bytes() const {
    size_t bytes = 0;
    for (const auto& [k, e] : named_) bytes += e.texture->Bytes();
    for (const auto& [k, e] : text_) bytes += e.texture->Bytes();
    return bytes;
}

void Textures::TrimNamed() {
    // What only this cache holds, longest unused first, goes until the rest fits the budget.
    std::vector<std::pair<uint64_t, const std::string*>> unused;
    size_t unusedBytes = 0;
    for (auto& [key, e] : named_) {
        // More than one owner means someone outside the map holds it. Renewing the date here
        // starts its ageing only when the last holder lets go; the weak references in the upload
        // queue do not count.
        if (e.texture.use_count() > 1) {
            e.lastUsed = frame_;
            continue;
        }
        unused.emplace_back(e.lastUsed, &key);
        unusedBytes += e.texture->Bytes();
    }
    if (unusedBytes <= unusedBudget_) return;
    // Equal ages fall back to the key, so the order of eviction is the same on every run.
    std::sort(unused.begin(), unused.end(), [](const auto& a, const auto& b) {
        return a.first < b.first || (a.first == b.first && *a.second < *b.second);
    });
    std::vector<std::string> gone;
    for (const auto& [last, key] : unused) {
        // With a budget of 100 and unused entries of 60, 50 and 40, oldest first, only the 60
        // goes: the remaining 90 fit.
        if (unusedBytes <= unusedBudget_) break;
        const NamedEntry& e = named_.at(*key);
        unusedBytes -= e.texture->Bytes();
        gone.push_back(*key);
    }
    // `gone` holds copies of the keys, because erasing an entry destroys the string that `unused`
    // points to.
    for (const std::string& key : gone) {
        auto it = named_.find(key);
        Forget(it->second.texture);
        named_.erase(it);
    }
}

void Textures::EndFrame(uint64_t frame) {
    frame_ = frame;
    constexpr uint64_t kKeepFrames = 120;
    // The counter moves on each call, but the sweep runs only every 60th frame. Text last used at
    // frame 10 survives the sweep at 120 and goes at 180. Frame numbers must not run backwards, as
    // the age is an unsigned difference.
    if (frame % 60 != 0) return;
    std::erase_if(pendingUpload_, [](const std::weak_ptr<Texture>& w) { return w.expired(); });
    TrimNamed();
    for (auto it = text_.begin(); it != text_.end();) {
        // Only drop what nobody else still draws with.
        if (frame - it->second.lastUsed > kKeepFrames && it->second.texture.use_count() == 1) {
            Forget(it->second.texture);
            it = text_.erase(it);
        } else {
            ++it;
        }
    }
}

Image PlaceholderGlyph(std::string_view name, FontService* fonts) {
    constexpr int kSize = 128;
    Image img(kSize, kSize);
    uint32_t h = 2166136261u;
    // An FNV-1a hash of the name, so the same name gets the same colour each time.
    for (char c : name) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    // Bit 6 is forced on in each channel, keeping it at 64 or more, so the disc is never near
    // black.
    const Color base = Color::Hex(0x404040 | (h & 0xbfbfbf));
    const float r = kSize * 0.46f, c = kSize * 0.5f;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float d = std::hypot(x + 0.5f - c, y + 0.5f - c);
            const float a = std::clamp(r - d + 0.5f, 0.f, 1.f);
            uint8_t* p = img.At(x, y);
            p[0] = static_cast<uint8_t>(base.r * 255);
            p[1] = static_cast<uint8_t>(base.g * 255);
            p[2] = static_cast<uint8_t>(base.b * 255);
            p[3] = static_cast<uint8_t>(a * 255);
        }
    if (fonts && !name.empty()) {
        // The initial, white, centred.
        size_t len = 1;
        // The first byte of a UTF-8 character tells its length: 0xe2 starts one of three bytes.
        // The length is capped below in case the name ends early.
        const auto lead = static_cast<uint8_t>(name[0]);
        if (lead >= 0xf0)
            len = 4;
        else if (lead >= 0xe0)
            len = 3;
        else if (lead >= 0xc0)
            len = 2;
        Image letter = fonts->RenderText(name.substr(0, std::min(len, name.size())), 72, FontWeight::Bold);
        const int ox = (kSize - letter.width) / 2, oy = (kSize - letter.height) / 2;
        for (int y = 0; y < letter.height; ++y)
            for (int x = 0; x < letter.width; ++x) {
                const int tx = ox + x, ty = oy + y;
                // A letter larger than the disc image has a negative offset, and its overhang is
                // skipped here.
                if (tx < 0 || ty < 0 || tx >= kSize || ty >= kSize) continue;
                const float a = letter.At(x, y)[3] / 255.f;
                uint8_t* p = img.At(tx, ty);
                // Moves the disc's colour towards white by the letter's coverage and leaves the
                // disc's alpha alone, so the letter cannot show outside the disc.
                for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>(p[k] + (255 - p[k]) * a);
            }
    }
    return img;
}

}  // namespace eng
