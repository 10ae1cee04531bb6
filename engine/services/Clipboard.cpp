/*
 * Copies text to and from SDL's clipboard at once, so the inherited Copy and Paste answer before
 * they return.
 */
#include "engine/services/Clipboard.h"

#include <SDL.h>

#include "engine/io/Log.h"

namespace rm {

bool SdlClipboard::SetText(std::string_view text) {
    if (SDL_SetClipboardText(std::string(text).c_str()) != 0) {
        Log::Warning(std::string("clipboard: could not copy: ") + SDL_GetError());
        return false;
    }
    return true;
}

std::optional<std::string> SdlClipboard::GetText() {
    if (!SDL_HasClipboardText()) return std::nullopt;
    char* raw = SDL_GetClipboardText();
    if (!raw) return std::nullopt;
    std::string text(raw);
    // SDL allocated this buffer; it is released only after `text` holds a copy.
    SDL_free(raw);
    return text;
}

}  // namespace rm
