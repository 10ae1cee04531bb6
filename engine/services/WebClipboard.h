#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/Clipboard.h"

namespace rm {

// The browser's clipboard (the web build only), through navigator.clipboard: it answers
// later, after the page's permission or the player's paste prompt, so the game uses Copy and
// Paste. A refusal is logged with the browser's reason. SetText and GetText are the page's
// own copy: SetText also sends the text on to the browser, without waiting for its answer.
class WebClipboard : public Clipboard {
  public:
    WebClipboard();
    ~WebClipboard() override;
    WebClipboard(const WebClipboard&) = delete;
    WebClipboard& operator=(const WebClipboard&) = delete;

    bool SetText(std::string_view text) override;
    std::optional<std::string> GetText() override { return last_; }
    void Copy(std::string_view text, Copied done) override;
    void Paste(Pasted done) override;
    void Update() override;

    // The page's answer to request `id` (from the browser's event loop): queued for Update.
    void Answer(int id, bool ok, std::string text);

  private:
    struct Waiting {
        Copied copied;  // one of the two is set
        Pasted pasted;
    };
    struct Answered {
        int id;
        bool ok;
        std::string text;  // the text read, or the browser's reason for a refusal
    };
    int nextId_ = 1;
    std::map<int, Waiting> waiting_;
    std::vector<Answered> answered_;
    std::optional<std::string> last_;
};

}  // namespace rm
