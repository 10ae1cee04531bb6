#include "engine/services/WebClipboard.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstring>
#include <utility>

#include "engine/io/Log.h"

namespace rm {

namespace {

// The clipboard the page's answers go to; none once it is gone (a late answer is dropped).
WebClipboard*& Live() {
    static WebClipboard* live = nullptr;
    return live;
}

// Where the page writes the text of an answer before it hands the answer in.
std::string& Incoming() {
    static std::string text;
    return text;
}

}  // namespace

}  // namespace rm

// The most a paste brings in: a progress code is far shorter; a longer text is cut (and then
// refused as no code) rather than copied whole into the game.
constexpr int kMaxPasteBytes = 64 * 1024;

extern "C" EMSCRIPTEN_KEEPALIVE char* rm_web_clipboard_buffer(int bytes) {
    std::string& text = rm::Incoming();
    text.assign(static_cast<size_t>(bytes > 0 ? bytes : 1), '\0');
    return text.data();
}

extern "C" EMSCRIPTEN_KEEPALIVE void rm_web_clipboard_answer(int id, int ok) {
    std::string& text = rm::Incoming();
    std::string answer(text.c_str(), std::strlen(text.c_str()));
    text.clear();
    if (rm::WebClipboard* clip = rm::Live()) clip->Answer(id, ok != 0, std::move(answer));
}

namespace rm {

namespace {

// clang-format off
// Runs in the page: asks navigator.clipboard and hands the answer back through the buffer.
EM_JS(void, rm_web_clipboard_ask, (int id, const char* copy, int maxBytes), {
    var answer = function(ok, text) {
        text = String(text);
        var bytes = lengthBytesUTF8(text) + 1;
        if (bytes > maxBytes) {
            text = text.slice(0, maxBytes >> 2);
            bytes = lengthBytesUTF8(text) + 1;
        }
        stringToUTF8(text, _rm_web_clipboard_buffer(bytes), bytes);
        _rm_web_clipboard_answer(id, ok);
    };
    var why = function(e) {
        return e && e.name ? e.name + ": " + e.message : String(e);
    };
    var clip = navigator.clipboard;
    var writing = copy != 0;
    if (!clip || !(writing ? clip.writeText : clip.readText)) {
        answer(0, "this page has no clipboard (the browser gives one to pages served over " +
                  "https or from localhost)");
        return;
    }
    var asked = writing ? clip.writeText(UTF8ToString(copy)) : clip.readText();
    asked.then(function(text) { answer(1, writing ? "" : text); },
               function(e) { answer(0, why(e)); });
});
// clang-format on

}  // namespace

WebClipboard::WebClipboard() {
    Live() = this;
}

WebClipboard::~WebClipboard() {
    if (Live() == this) Live() = nullptr;
}

bool WebClipboard::SetText(std::string_view text) {
    Copy(text, [](bool) {});
    return true;
}

void WebClipboard::Copy(std::string_view text, Copied done) {
    last_ = std::string(text);
    const int id = nextId_++;
    waiting_[id] = Waiting{std::move(done), nullptr};
    rm_web_clipboard_ask(id, last_->c_str(), kMaxPasteBytes);
}

void WebClipboard::Paste(Pasted done) {
    const int id = nextId_++;
    waiting_[id] = Waiting{nullptr, std::move(done)};
    rm_web_clipboard_ask(id, nullptr, kMaxPasteBytes);
}

void WebClipboard::Answer(int id, bool ok, std::string text) {
    answered_.push_back({id, ok, std::move(text)});
}

void WebClipboard::Update() {
    std::vector<Answered> answers = std::move(answered_);
    answered_.clear();
    for (Answered& a : answers) {
        auto it = waiting_.find(a.id);
        if (it == waiting_.end()) continue;
        Waiting w = std::move(it->second);
        waiting_.erase(it);
        if (w.copied) {
            if (!a.ok) Log::Warning("clipboard: the browser refused to copy (" + a.text + ")");
            w.copied(a.ok);
        } else if (w.pasted) {
            if (!a.ok) {
                Log::Warning("clipboard: the browser refused to paste (" + a.text + ")");
                w.pasted({std::nullopt, true});
                continue;
            }
            last_ = a.text;
            w.pasted({std::move(a.text), false});
        }
    }
}

}  // namespace rm

#endif
