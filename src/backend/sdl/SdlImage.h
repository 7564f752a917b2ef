#pragma once

#include "engine/gfx/Image.h"

#include <glm/ext/vector_int2.hpp>

#include <string>

struct SDL_Surface;

namespace backend {

// Copies any SDL surface into an RGBA8 image; empty when the surface is null or cannot be converted.
[[nodiscard]] eng::Image ImageFromSurface(SDL_Surface* surface);

// A bilinear resize; the image itself when it already has that size, empty for a size below 1x1.
[[nodiscard]] eng::Image ScaleImage(const eng::Image& image, glm::ivec2 size);

// Writes a PNG whole or not at all; false (one log line, and `error` when set) when it cannot.
bool SavePng(const eng::Image& image, const std::string& path, std::string* error = nullptr);
// Reads a PNG or any other format SDL_image knows; empty (and one log line) when it cannot.
[[nodiscard]] eng::Image LoadImageFile(const std::string& path);

}  // namespace backend
