#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace backend {

// Copies of textures already stretched to the size and tinted with the colour they are drawn at,
// for SDL's software renderer: it blends or copies a plain same-size copy many times faster than
// it stretches and tints one per pixel. A copy is made with the same SDL routines the draw would
// use, so the pixels come out the same. Only draws seen in two frames running get a copy, so a
// tween or a zoom that changes a quad every frame costs nothing here. Owned by one render device.
class SdlPreparedCopies {
  public:
    // What a copy is made for: the texture's source texels, the output pixels and the tint bytes.
    struct Key {
        uint32_t texture = 0;
        int srcX = 0, srcY = 0, srcW = 0, srcH = 0;
        int w = 0, h = 0;
        uint8_t tint[4] = {255, 255, 255, 255};
        bool opaque = false;  // copied without blending
        // A turned draw: clockwise degrees around `centre`, mirrored first when `flipX`, of a quad
        // `quadW` x `quadH`, as the draw gives them to SDL, on an output the size of the reference.
        // Its copy holds the turned pixels, made only between frames.
        float angle = 0.f;
        float centreX = 0.f, centreY = 0.f;
        float quadW = 0.f, quadH = 0.f;
        bool flipX = false;
        [[nodiscard]] bool Turned() const { return angle != 0.f; }
        friend bool operator==(const Key&, const Key&) = default;
    };
    // A turned copy and where it goes, in output pixels from where the unturned w x h would start.
    struct Placed {
        SDL_Texture* texture = nullptr;
        int x = 0, y = 0, w = 0, h = 0;
    };

    // How the textures are sampled when stretched, as the device sets them.
    enum class Filter { Linear, Nearest };
    // Copies stop being made past this many bytes; the draws then go the slow way. A level's
    // backdrop tiles at the reference size take most of it while the camera pans.
    static constexpr size_t kBudgetBytes = size_t{128} << 20;
    // Of the budget, what copies for art not yet on screen may take: the rest stays for what shows.
    static constexpr size_t AheadShare(size_t budget) { return budget / 4 * 3; }
    SdlPreparedCopies(SDL_Renderer* renderer, Filter filter, size_t budgetBytes = kBudgetBytes)
        : renderer_(renderer), filter_(filter), budget_(budgetBytes) {}
    ~SdlPreparedCopies();
    SdlPreparedCopies(const SdlPreparedCopies&) = delete;
    SdlPreparedCopies& operator=(const SdlPreparedCopies&) = delete;

    // Drops the copies made from a texture.
    void Forget(uint32_t texture);

    // The ready copy for `key`, made now from `source` (the device's texture, streaming ARGB, whose
    // locked pixels the software renderer gives as they are) if the same draw came last frame too;
    // null otherwise.
    SDL_Texture* Find(const Key& key, SDL_Texture* source);
    // True when this renderer's locked textures read back what was put in them, which copies need.
    [[nodiscard]] static bool ReadsBack(SDL_Renderer* renderer);
    // What a copy made ahead of its draw is for: a draw the last frame made the slow way, or art
    // just outside the view.
    enum class Use { Shown, Ahead };
    // The ready copy for `key` if it is made (counted as drawn), else null; never makes one.
    [[nodiscard]] SDL_Texture* Peek(const Key& key);
    // The ready copy of a turned draw, made between frames, or none.
    [[nodiscard]] Placed FindTurned(const Key& key);
    // Makes the copy for `key` now if there is none and the budget (for art ahead, its share)
    // allows, whether or not the draw came twice: for the time between frames, or a slice of one,
    // before a draw needs it. True when one was made.
    bool Warm(const Key& key, SDL_Texture* source, Use use = Use::Shown);
    [[nodiscard]] bool Has(const Key& key) const { return copies_.count(key) != 0; }
    // From now on large copies are made only by Warm, between frames, never within one.
    void LeaveLargeToRest() { largeAtRest_ = true; }
    // Counts the copies for `keys` as drawn this frame: a kept picture made from them still shows
    // them, and the frame that stops keeping it draws them again.
    void Touch(const std::vector<Key>& keys);
    // Once a frame: lets copies go that have not been drawn for a while.
    void EndFrame();
    [[nodiscard]] size_t Bytes() const { return bytes_; }

  private:
    struct Hash {
        size_t operator()(const Key& k) const;
    };
    struct Copy {
        SDL_Texture* texture = nullptr;
        size_t bytes = 0;
        uint64_t lastUsed = 0;
        int x = 0, y = 0, w = 0, h = 0;  // turned copies: their place
    };
    SDL_Texture* Make(const Key& key, SDL_Texture* source);
    // Draws the turned quad onto clear pixels with the very call a frame makes, and keeps what it
    // covers. Changes the renderer's target: only between frames.
    bool MakeTurned(const Key& key, SDL_Texture* source);

    SDL_Renderer* renderer_;
    Filter filter_;
    std::unordered_map<Key, Copy, Hash> copies_;
    std::unordered_map<Key, uint64_t, Hash> seen_;  // draws without a copy, by the frame last seen
    size_t budget_;
    size_t bytes_ = 0;
    uint64_t frame_ = 1;
    bool madeLarge_ = false;  // a large copy was made this frame
    bool largeAtRest_ = false;
};

}  // namespace backend
