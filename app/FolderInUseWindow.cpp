/*
 * Shows one message and returns once it is dismissed. Show asks SDL for the system's message box
 * and turns to OwnWindow only when that fails. OwnWindow starts SDL's video, draws the text and an
 * OK button until it is closed or its time is up, then takes down what it set up.
 */
#include "app/FolderInUseWindow.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/io/Log.h"
#include "engine/ui/FontLibrary.h"

namespace rm {
namespace {

constexpr int kWidth = 560, kHeight = 300, kMargin = 28;
// Centred: 560 / 2 - 70 puts the left edge at 210, with 210 left over on the right of the 140 wide
// button.
constexpr SDL_Rect kButton{kWidth / 2 - 70, kHeight - 76, 140, 52};
constexpr Uint32 kMostMs = 60000;

// The text as a texture, wrapped to the window; null when no font can be had.
SDL_Texture* Words(SDL_Renderer* r, const std::string& text, int size, SDL_Color colour, int width,
                   int* w, int* h) {
    // The font stays with FontLibrary and is not closed here.
    TTF_Font* font = FontLibrary::Get({}, size);
    if (!font) return nullptr;
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), colour, width);
    if (!s) return nullptr;
    // The texture can be null too; the caller tests for that before drawing, and the window then
    // works without the words.
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    *w = s->w;
    *h = s->h;
    SDL_FreeSurface(s);
    return t;
}

void OwnWindow(const std::string& title, const std::string& text) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, kWidth, kHeight, 0);
    SDL_Renderer* r = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    // When the window or the renderer cannot be made, the loop is skipped and the clean-up below
    // still runs.
    if (r) {
        int tw = 0, th = 0, bw = 0, bh = 0;
        SDL_Texture* words = Words(r, text, 20, {58, 46, 36, 255}, kWidth - 2 * kMargin, &tw, &th);
        SDL_Texture* ok = Words(r, "OK", 24, {255, 255, 255, 255}, kButton.w, &bw, &bh);
        const Uint32 start = SDL_GetTicks();
        // The unsigned subtraction stays right even if the tick counter wraps round.
        for (bool open = true; open && SDL_GetTicks() - start < kMostMs;) {
            SDL_SetRenderDrawColor(r, 214, 238, 252, 255);  // the start screen's sky
            SDL_RenderClear(r);
            if (words) {
                SDL_Rect at{kMargin, kMargin, tw, th};
                SDL_RenderCopy(r, words, nullptr, &at);
            }
            SDL_SetRenderDrawColor(r, 86, 178, 74, 255);  // the game's green buttons
            SDL_RenderFillRect(r, &kButton);
            if (ok) {
                SDL_Rect at{kButton.x + (kButton.w - bw) / 2, kButton.y + (kButton.h - bh) / 2, bw,
                            bh};
                SDL_RenderCopy(r, ok, nullptr, &at);
            }
            SDL_RenderPresent(r);
            SDL_Event e;
            // Waiting at most 250 ms lets the loop check its time limit when no event comes.
            if (!SDL_WaitEventTimeout(&e, 250)) continue;
            if (e.type == SDL_QUIT || e.type == SDL_KEYDOWN ||
                (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE))
                open = false;
            SDL_Point p{e.button.x, e.button.y};
            if (e.type == SDL_MOUSEBUTTONUP && SDL_PointInRect(&p, &kButton)) open = false;
        }
        // Textures go before their renderer, which would otherwise free them and leave these
        // pointers dangling.
        if (words) SDL_DestroyTexture(words);
        if (ok) SDL_DestroyTexture(ok);
        SDL_DestroyRenderer(r);
    }
    if (window) SDL_DestroyWindow(window);
    FontLibrary::Shutdown();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace

void FolderInUseWindow::Show(const std::string& title, const std::string& text) {
    // SDL allows this call before SDL_Init, so no set-up is needed first.
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) == 0)
        return;
    Log::Info(std::string("roostmere: no system message box here (") + SDL_GetError() +
              "); showing the game's own");
    OwnWindow(title, text);
}

}  // namespace rm
