#include "platform/ImageFile.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cctype>
#include <climits>

namespace imagefile {
namespace {

std::optional<Decoded> FromSurface(SDL_Surface* loaded) {
    if (!loaded) return std::nullopt;
    Decoded out;
    out.hasAlpha = SDL_ISPIXELFORMAT_ALPHA(loaded->format->format) || loaded->format->Amask != 0;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) return std::nullopt;
    out.width = argb->w;
    out.height = argb->h;
    bool ok = out.width > 0 && out.height > 0 && SDL_LockSurface(argb) == 0;
    if (ok) {
        out.argb.resize(size_t(out.width) * size_t(out.height));
        for (int y = 0; y < out.height; ++y) {
            const auto* row = static_cast<const uint8_t*>(argb->pixels) + size_t(y) * size_t(argb->pitch);
            SDL_memcpy(out.argb.data() + size_t(y) * size_t(out.width), row, size_t(out.width) * 4);
        }
        SDL_UnlockSurface(argb);
    }
    SDL_FreeSurface(argb);
    if (!ok) return std::nullopt;
    return out;
}

SDL_RWops* Open(std::span<const uint8_t> bytes) {
    if (bytes.empty() || bytes.size() > size_t(INT_MAX)) return nullptr;
    return SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
}

}  // namespace

std::optional<Decoded> DecodeBmp(std::span<const uint8_t> bytes) {
    SDL_RWops* rw = Open(bytes);
    if (!rw) return std::nullopt;
    return FromSurface(SDL_LoadBMP_RW(rw, 1));
}

std::optional<Decoded> DecodeImage(std::span<const uint8_t> bytes, const std::string& typeHint) {
    SDL_RWops* rw = Open(bytes);
    if (!rw) return std::nullopt;
    std::string type = typeHint;
    std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return FromSurface(IMG_LoadTyped_RW(rw, 1, type.c_str()));
}

}  // namespace imagefile
