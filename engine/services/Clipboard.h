#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace rm {

// The system clipboard: the progress code is copied to it and pasted from it.
class Clipboard {
  public:
    // What a paste found: the text, if any; `refused` when the platform would not let the
    // game read it (the browser's permission was denied), not merely an empty clipboard.
    struct PasteResult {
        std::optional<std::string> text;
        bool refused = false;
    };
    using Copied = std::function<void(bool)>;
    using Pasted = std::function<void(PasteResult)>;

    virtual ~Clipboard() = default;
    // False (logged) when the text could not be put there.
    virtual bool SetText(std::string_view text) = 0;
    // Empty when there is no text (or no clipboard).
    virtual std::optional<std::string> GetText() = 0;

    // The same, for a clipboard that answers later (the browser's asks the player or the
    // page's permission first): `done` runs once, from Update on the game's loop, or at once
    // here; never after the clipboard is gone.
    virtual void Copy(std::string_view text, Copied done) { done(SetText(text)); }
    virtual void Paste(Pasted done) { done({GetText(), false}); }
    // Delivers the answers that have come in; called once a frame.
    virtual void Update() {}
};

// A clipboard of this process only: headless runs and tests.
class MemoryClipboard : public Clipboard {
  public:
    bool SetText(std::string_view text) override {
        text_ = std::string(text);
        return true;
    }
    std::optional<std::string> GetText() override { return text_; }

  private:
    std::optional<std::string> text_;
};

// SDL's clipboard (the desktop's).
class SdlClipboard : public Clipboard {
  public:
    bool SetText(std::string_view text) override;
    std::optional<std::string> GetText() override;
};

}  // namespace rm
