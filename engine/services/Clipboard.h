#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rm {

// The system clipboard: the progress code is copied to it and pasted from it.
class Clipboard {
  public:
    virtual ~Clipboard() = default;
    // False (logged) when the text could not be put there.
    virtual bool SetText(std::string_view text) = 0;
    // Empty when there is no text (or no clipboard).
    virtual std::optional<std::string> GetText() = 0;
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

// SDL's clipboard (desktop; the browser's through SDL's emscripten back end).
class SdlClipboard : public Clipboard {
  public:
    bool SetText(std::string_view text) override;
    std::optional<std::string> GetText() override;
};

}  // namespace rm
