/*
 * Moves pixels between eng::Image, SDL surfaces and image files. Wrapping an image makes a surface
 * that borrows its pixel buffer, so the image has to outlive the surface and keep its buffer in
 * place. Loading decodes to a surface and passes it through the same conversion that outside
 * callers use. Saving runs the other way: wrap, encode into a string, then hand the finished bytes
 * to the file writer. Failures are logged and come back as an empty image or false.
 */
#include "backend/sdl/SdlImage.h"

#include "engine/Log.h"
#include "engine/platform/FileWrite.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstring>

namespace backend {

namespace {

// RGBA32 is R,G,B,A in memory whatever the byte order, which is eng::Image's layout.
SDL_Surface* WrapImage(const eng::Image& image) {
    // SDL only reads through this surface, so dropping const is safe.
    return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.pixels.data()), image.width,
                                              image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
}

// An SDL stream that appends what is written to a string: the PNG is made in memory, and only the
// checked file write touches the disk (SDL_image does not look at what its writes return).
SDL_RWops* StringWriter(std::string& out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    // The stream holds only a pointer, so the string must outlive it.
    rw->hidden.unknown.data1 = &out;
    rw->size = [](SDL_RWops* ctx) -> Sint64 {
        return static_cast<std::string*>(ctx->hidden.unknown.data1)->size();
    };
    rw->seek = [](SDL_RWops* ctx, Sint64 offset, int whence) -> Sint64 {
        // Only where the end is: the encoder writes straight through.
        const auto end = static_cast<Sint64>(static_cast<std::string*>(ctx->hidden.unknown.data1)->size());
        // SDL asks for the current position with a zero offset from RW_SEEK_CUR; as writes only
        // append, that position is the string's size.
        if (offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END)) return end;
        return SDL_SetError("cannot seek in a PNG being made");
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* ctx, const void* data, size_t size, size_t count) -> size_t {
        static_cast<std::string*>(ctx->hidden.unknown.data1)
            ->append(static_cast<const char*>(data), size * count);
        return count;
    };
    // Frees the stream alone; the string stays with the caller.
    rw->close = [](SDL_RWops* ctx) -> int {
        SDL_FreeRW(ctx);
        return 0;
    };
    return rw;
}

}  // namespace

eng::Image ImageFromSurface(SDL_Surface* surface) {
    if (!surface || surface->w <= 0 || surface->h <= 0) return {};
    // A surface already in this layout is used directly, so only a converted one is freed below.
    SDL_Surface* rgba = surface->format->format == SDL_PIXELFORMAT_RGBA32
                            ? surface
                            : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) {
        eng::LogWarn("Could not convert a {}x{} surface to RGBA: {}", surface->w, surface->h, SDL_GetError());
        return {};
    }
    eng::Image image(rgba->w, rgba->h);
    const bool locked = SDL_MUSTLOCK(rgba) && SDL_LockSurface(rgba) == 0;
    const auto* src = static_cast<const uint8_t*>(rgba->pixels);
    const size_t row = static_cast<size_t>(rgba->w) * 4;
    // Rows are copied singly because the pitch may include padding: at width 3 a row has 12 bytes,
    // but with a pitch of 16 row 2 starts at byte 32.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(image.At(0, y), src + static_cast<size_t>(y) * rgba->pitch, row);
    if (locked) SDL_UnlockSurface(rgba);
    if (rgba != surface) SDL_FreeSurface(rgba);
    return image;
}

eng::Image ScaleImage(const eng::Image& image, glm::ivec2 size) {
    if (size.x <= 0 || size.y <= 0 || image.Empty()) return {};
    if (size.x == image.width && size.y == image.height) return image;
    eng::Image out(size.x, size.y);
    SDL_Surface* src = WrapImage(image);
    // This surface is written to: the stretch puts its result straight into `out`.
    SDL_Surface* dst = WrapImage(out);
    if (!src || !dst || SDL_SoftStretchLinear(src, nullptr, dst, nullptr) != 0) {
        eng::LogWarn("Could not scale a {}x{} image to {}x{}: {}", image.width, image.height, size.x, size.y,
                     SDL_GetError());
        out = {};
    }
    // Either pointer may be null here, which SDL accepts, and neither call frees pixels, since the
    // images own them.
    SDL_FreeSurface(src);
    SDL_FreeSurface(dst);
    return out;
}

bool SavePng(const eng::Image& image, const std::string& path, std::string* error) {
    std::string why;
    if (image.Empty()) {
        why = "cannot write " + path + ": the image is empty";
    } else {
        std::string png;
        SDL_Surface* surface = WrapImage(image);
        SDL_RWops* out = StringWriter(png);
        // The final 0 leaves the stream open, so it is closed below whether or not encoding
        // worked.
        const bool made = surface && out && IMG_SavePNG_RW(surface, out, 0) == 0;
        // Read before the clean-up calls, which could replace SDL's error text.
        if (!made) why = "cannot write " + path + ": " + SDL_GetError();
        if (out) SDL_RWclose(out);
        SDL_FreeSurface(surface);
        if (made) eng::WriteFileAtomically(path, png, &why);
    }
    // An empty `why` is what counts as success, including for the file write; `error` is then left
    // untouched.
    if (why.empty()) return true;
    eng::LogWarn("Could not write the PNG: {}", why);
    if (error) *error = why;
    return false;
}

eng::Image LoadImageFile(const std::string& path) {
    SDL_Surface* surface = IMG_Load(path.c_str());
    if (!surface) {
        eng::LogWarn("Could not read the image '{}': {}", path, SDL_GetError());
        return {};
    }
    // The pixels are copied out, so the surface is still ours to free, even if conversion failed.
    eng::Image image = ImageFromSurface(surface);
    SDL_FreeSurface(surface);
    return image;
}

}  // namespace backend
