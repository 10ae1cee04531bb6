/*
 * Encodes a surface as PNG into a string by giving SDL_image a custom SDL_RWops whose callbacks
 * append to that string. The stream lives only within one Encode call, and failure gives an empty
 * optional.
 */
#include "engine/render/PngEncoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/io/Log.h"

namespace rm {

namespace {

std::string& Buffer(SDL_RWops* rw) {
    return *static_cast<std::string*>(rw->hidden.unknown.data1);
}

size_t SDLCALL Write(SDL_RWops* rw, const void* ptr, size_t size, size_t count) {
    Buffer(rw).append(static_cast<const char*>(ptr), size * count);
    // SDL expects the number of items written, not bytes; a smaller number would signal an error.
    return count;
}

Sint64 SDLCALL Size(SDL_RWops* rw) {
    return static_cast<Sint64>(Buffer(rw).size());
}

// Only "where am I" is answered: the encoder appends and never goes back.
Sint64 SDLCALL Seek(SDL_RWops* rw, Sint64 offset, int whence) {
    if (offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END))
        return static_cast<Sint64>(Buffer(rw).size());
    return -1;
}

size_t SDLCALL Read(SDL_RWops*, void*, size_t, size_t) {
    return 0;
}

int SDLCALL Close(SDL_RWops*) {
    return 0;
}

}  // namespace

std::optional<std::string> PngEncoder::Encode(SDL_Surface* surface) {
    if (!surface) return std::nullopt;
    std::string out;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        Log::Error(std::string("PngEncoder: ") + SDL_GetError());
        return std::nullopt;
    }
    rw->type = SDL_RWOPS_UNKNOWN;
    // The stream borrows the local string, so it must be freed before this function returns.
    rw->hidden.unknown.data1 = &out;
    rw->write = Write;
    rw->size = Size;
    rw->seek = Seek;
    rw->read = Read;
    rw->close = Close;
    // The 0 leaves the stream open, so it is freed here on success and failure alike.
    int rc = IMG_SavePNG_RW(surface, rw, 0);
    SDL_FreeRW(rw);
    if (rc != 0) {
        Log::Error(std::string("PngEncoder: cannot encode: ") + IMG_GetError());
        return std::nullopt;
    }
    return out;
}

}  // namespace rm
