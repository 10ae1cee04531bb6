// The progress code: round trips, refusals of damaged, truncated, foreign and newer codes with
// nothing changed, and the import that keeps the old files as backups.
#include <gtest/gtest.h>

#include <filesystem>
#include <utility>

#include "core/EndlessProgress.h"
#include "core/GlobalDataProxy.h"
#include "core/ProgressCode.h"
#include "core/ProjectConsts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/io/AtomicFile.h"
#include "engine/mvc/Facade.h"
#include "engine/services/PlatformServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "play/EndlessPlay.h"
#include "screens/ProgressCodePanel.h"
#include "screens/ProgressTransfer.h"
#include "support/GameHarness.h"
#include "ui/SysDefine.h"
#include "ui/UIManager.h"

namespace rm {
namespace {
namespace fs = std::filesystem;

// Builds sample progress, turns it into a text code and back, and then drives the import pop-up in
// a running game against real files and a clipboard. Sample supplies the contents to both halves:
// the plain tests call Encode and Decode directly, while the fixture's tests put codes on the
// clipboard and tap the pop-up's buttons. The pop-up moves from Paste to Ask to Done, and files
// and store may change only on the last move. The fixture must start the game before the store or
// the pop-up can be looked up.
ProgressCode::Contents Sample(bool endless) {
    ProgressCode::Contents c;
    c.record.LevelState.assign(40, 0);
    for (int i = 0; i < 17; ++i)
        c.record.LevelState[static_cast<size_t>(i)] = 3;
    // Level index 17 is begun but not complete: of the 40 states 17 are 3, one is 1 and 22 are 0,
    // and the summary must count 17, not 18.
    c.record.LevelState[17] = 1;
    c.record.ExchangeNum = 7;
    c.date = 20270105;
    if (endless) {
        EndlessProgress e;
        // The import test looks for level 41 in the endless progress afterwards, so this number
        // and that lookup must change together.
        e.CompleteLevel(41, 2, {0x1234, 0xabcdef});
        e.CompleteDaily(20823);
        c.endless = e.Encode();
    }
    return c;
}

TEST(ProgressCode, RoundTrip) {
    for (bool endless : {false, true}) {
        ProgressCode::Contents c = Sample(endless);
        std::string code = ProgressCode::Encode(c);
        ASSERT_TRUE(code.starts_with("RMP1-")) << code;
        EXPECT_LT(code.size(), endless ? 300u : 100u) << "a short code";
        // Pasted with the line breaks and spaces a message app adds.
        std::string wrapped = "  " + code.substr(0, 20) + "\r\n" + code.substr(20) + "\n";
        // Both texts must decode alike, so white space in front, inside and at the end may not
        // count. The break after 20 characters falls inside the data, past the five of "RMP1-".
        for (const std::string& text : {code, wrapped}) {
            ProgressCode::Decoded d = ProgressCode::Decode(text);
            ASSERT_TRUE(d.contents) << d.line;
            EXPECT_EQ(d.contents->record.LevelState, c.record.LevelState);
            EXPECT_EQ(d.contents->record.ExchangeNum, 7);
            EXPECT_EQ(d.contents->date, 20270105u);
            EXPECT_EQ(d.contents->endless, c.endless);
        }
        // Summarises the contents that went in, not the decoded ones, so this checks the counting
        // apart from the round trip.
        ProgressTransfer::Summary s = ProgressTransfer::Summarise(c);
        EXPECT_EQ(s.levelsComplete, 17);
        EXPECT_EQ(s.items, 7);
        EXPECT_EQ(s.endless, endless);
    }
}

// Every way a code can go wrong is refused with the player's line, never accepted.
TEST(ProgressCode, RefusesDamagedTruncatedForeignAndNewerCodes) {
    const std::string good = ProgressCode::Encode(Sample(true));
    std::string flipped = good;
    // Picks B where the middle character is already A, since writing A there would leave the code
    // intact and the refusal would fail to come.
    flipped[good.size() / 2] = flipped[good.size() / 2] == 'A' ? 'B' : 'A';
    std::string badChar = good;
    // Index 10 lies behind the five-character prefix, so the code is still recognised as this
    // game's and must be refused as Damaged rather than Foreign.
    badChar[10] = '*';
    // A well-formed code whose record claims 39 levels (made by hand, checksum right).
    auto craft = [](auto edit) {
        // Starts from valid contents and encodes after the edit, so the text itself is intact and
        // the refusal has to come from the check of the decoded values.
        ProgressCode::Contents c = Sample(false);
        edit(c);
        return ProgressCode::Encode(c);
    };
    struct Case {
        const char* what;
        std::string code;
        ProgressCode::Refusal refusal;
    };
    // The order of the checks shows in the expected refusals. substr(5) drops "RMP1-", so the
    // version cases carry good data under another prefix. The overlong text has no prefix at all,
    // yet must be Damaged and not Foreign, so its length decides first. An endless record of
    // version 99 inside a version 1 code is Newer, not Damaged.
    const Case cases[] = {
        {"empty", "", ProgressCode::Refusal::Empty},
        {"spaces only", "  \n ", ProgressCode::Refusal::Empty},
        {"another game's", "XYZ1-AAAA", ProgressCode::Refusal::Foreign},
        {"plain words", "hello there", ProgressCode::Refusal::Foreign},
        {"no version", "RMP-" + good.substr(5), ProgressCode::Refusal::Foreign},
        {"newer version", "RMP2-" + good.substr(5), ProgressCode::Refusal::Newer},
        {"far newer version", "RMP999999-" + good.substr(5), ProgressCode::Refusal::Newer},
        {"version 0", "RMP0-" + good.substr(5), ProgressCode::Refusal::Damaged},
        {"one character changed", flipped, ProgressCode::Refusal::Damaged},
        {"a character outside the code's alphabet", badChar, ProgressCode::Refusal::Damaged},
        {"cut short", good.substr(0, good.size() - 3), ProgressCode::Refusal::Damaged},
        {"cut to its prefix", good.substr(0, 5), ProgressCode::Refusal::Damaged},
        {"half of it", good.substr(0, good.size() / 2), ProgressCode::Refusal::Damaged},
        {"too long", std::string(ProgressCode::kMaxChars + 1, 'A'), ProgressCode::Refusal::Damaged},
        {"39 levels", craft([](auto& c) { c.record.LevelState.pop_back(); }),
         ProgressCode::Refusal::Damaged},
        {"a negative level state", craft([](auto& c) { c.record.LevelState[3] = -1; }),
         ProgressCode::Refusal::Damaged},
        {"items beyond reason", craft([](auto& c) { c.record.ExchangeNum = 1 << 30; }),
         ProgressCode::Refusal::Damaged},
        {"a damaged endless record", craft([](auto& c) { c.endless = "not endless\n"; }),
         ProgressCode::Refusal::Damaged},
        {"a newer endless record",
         craft([](auto& c) { c.endless = "roostmere-endless 99\nnext 41\n"; }),
         ProgressCode::Refusal::Newer},
    };
    // EXPECT rather than ASSERT lets the remaining cases run after a failure, and the label tells
    // which one failed.
    for (const Case& c : cases) {
        ProgressCode::Decoded d = ProgressCode::Decode(c.code);
        EXPECT_FALSE(d.contents) << c.what;
        EXPECT_EQ(d.refusal, c.refusal) << c.what;
        EXPECT_FALSE(d.line.empty()) << c.what;
    }
    // Every cut of a good code is refused, none crashes or is taken.
    for (size_t n = 0; n < good.size(); ++n)
        EXPECT_FALSE(ProgressCode::Decode(good.substr(0, n)).contents) << n;
}

class ProgressImportTest : public ::testing::Test {
  protected:
    void SetUp() override {
        game.assetsDir = std::string(ROOSTMERE_SOURCE_DIR) + "/assets";
        game.Start();
        game.Frames(2);
    }
    // Looked up on each call, because a map load registers a new store and a pointer kept from
    // before would show the old one's values.
    std::shared_ptr<GlobalDataProxy> Store() {
        return Facade::Instance().RetrieveProxyAs<GlobalDataProxy>(GlobalDataProxy::NAME);
    }
    // Two snapshots compare equal when both hold the same bytes or both hold nothing, so one
    // comparison covers a changed file as well as one that appeared or vanished.
    std::optional<std::string> File(const char* name) {
        return AtomicFile::ReadAll(game.dataDir() / name);
    }
    // Null when the form is not found or is of another type, so a test should assert on it before
    // the first use.
    ProgressCodePanel* Panel() {
        return dynamic_cast<ProgressCodePanel*>(
            UIManager::GetInstance()->FindForm(ProgressCodePanel::kFormName));
    }
    bool TapPath(const std::string& path) {
        GameObject* canvas = GameObject::FindWithTag(SysDefine::SYS_TAG_CANVAS);
        // The path starts below PopUp on the canvas. A path that leads nowhere is reported by name
        // and returns false, so a caller's ASSERT_TRUE stops the test without a null being
        // followed.
        Transform* t = canvas ? canvas->transform()->Find("PopUp/" + path) : nullptr;
        EXPECT_NE(t, nullptr) << path;
        return t && game.Tap(t->gameObject());
    }
    test::GameHarness game;
};

// The pause menu's two buttons: export copies a code; import pastes, asks, and replaces only
// on the answer, keeping the old files; a refused code changes nothing at all.
TEST_F(ProgressImportTest, ExportThenImportThroughThePopUp) {
    // Two complete levels here against 17 in the imported sample: the count alone tells the old
    // progress from the new.
    Store()->SetLevelData(0, 3);
    Store()->SetLevelData(1, 3);
    // Gives the import an old endless file to replace; without it there would be nothing to
    // compare Endless.txt.bak with.
    ASSERT_TRUE(AtomicFile::Write(game.dataDir() / "Endless.txt", EndlessProgress{}.Encode()));
    game.OpenLevel(3);
    game.Seconds(3);
    UIManager* ui = UIManager::GetInstance();
    ui->ShowUIForms(ProjectConsts::MenuPanel);
    game.Seconds(0.6);
    ASSERT_TRUE(TapPath("MenuPanel(Clone)/msg/button_export"));
    game.Seconds(0.6);
    ASSERT_NE(Panel(), nullptr);
    ASSERT_EQ(Panel()->step(), ProgressCodePanel::Step::Export);
    ASSERT_TRUE(TapPath("ProgressCodePanel(Clone)/msg/button_action"));
    std::optional<std::string> copied = PlatformServices::Clip().GetText();
    ASSERT_TRUE(copied);
    EXPECT_EQ(*copied, Panel()->code());
    ProgressCode::Decoded mine = ProgressCode::Decode(*copied);
    ASSERT_TRUE(mine.contents);
    EXPECT_EQ(ProgressTransfer::Summarise(*mine.contents).levelsComplete, 2);
    ASSERT_TRUE(TapPath("ProgressCodePanel(Clone)/button_close"));
    game.Seconds(0.6);

    const std::optional<std::string> dataBefore = File("Data.txt");
    const std::optional<std::string> endlessBefore = File("Endless.txt");
    ASSERT_TRUE(dataBefore && endlessBefore);
    // The same button pastes in the Paste step and confirms in the Ask step, so this helper is
    // only for a pop-up that stands at Paste.
    auto importStep = [&](const std::string& clip) {
        PlatformServices::Clip().SetText(clip);
        EXPECT_TRUE(TapPath("ProgressCodePanel(Clone)/msg/button_action"));
        game.Frames(1);
    };
    ASSERT_TRUE(TapPath("MenuPanel(Clone)/msg/button_import"));
    game.Seconds(0.6);
    ASSERT_EQ(Panel()->step(), ProgressCodePanel::Step::Paste);
    // Foreign text, a code cut to 20 characters and a newer version, in turn. Each refusal must
    // leave the pop-up at Paste, which is also what lets the next one be tried without reopening
    // it. The missing .bak shows that no backup is made for a refused code.
    for (const std::string& bad :
         {std::string("nonsense"), copied->substr(0, 20), "RMP7-" + copied->substr(5)}) {
        importStep(bad);
        EXPECT_EQ(Panel()->step(), ProgressCodePanel::Step::Paste) << bad;
        EXPECT_EQ(File("Data.txt"), dataBefore);
        EXPECT_EQ(File("Endless.txt"), endlessBefore);
        EXPECT_FALSE(fs::exists(game.dataDir() / "Data.txt.bak"));
    }
    EXPECT_TRUE(game.log().Contains("progress code: refused"));

    // A code from the other device: 17 levels, 7 items, endless progress.
    importStep(ProgressCode::Encode(Sample(true)));
    // An ASSERT, because the next tap means "replace" only in this step.
    ASSERT_EQ(Panel()->step(), ProgressCodePanel::Step::Ask);
    EXPECT_EQ(File("Data.txt"), dataBefore) << "nothing replaced before the answer";
    EXPECT_EQ(Store()->GetAllCompleteLevelNum(), 2);
    ASSERT_TRUE(TapPath("ProgressCodePanel(Clone)/msg/button_action"));
    EXPECT_EQ(Panel()->step(), ProgressCodePanel::Step::Done);
    EXPECT_EQ(Store()->GetAllCompleteLevelNum(), 17);
    EXPECT_EQ(Store()->ExchangeNum(), 7);
    EXPECT_EQ(File("Data.txt.bak"), dataBefore);
    EXPECT_EQ(File("Endless.txt.bak"), endlessBefore);
    // Compared with a freshly built sample, so the endless text must reach the file byte for byte.
    EXPECT_EQ(File("Endless.txt"), Sample(true).endless);
    EXPECT_EQ(EndlessPlay::Get().Progress().levelVersions.count(41), 1u)
        << "the endless series reads the imported progress";

    // The new progress is what the next run reads.
    game.Restart();
    game.Frames(2);
    EXPECT_EQ(Store()->GetAllCompleteLevelNum(), 17);
    EXPECT_EQ(Store()->ExchangeNum(), 7);
}

// A clipboard that answers when the test says, as the browser's does after its prompt.
class LaterClipboard : public Clipboard {
  public:
    // The two immediate calls fail, so the pop-up can get an answer only through Copy and Paste
    // with their callbacks.
    bool SetText(std::string_view) override { return false; }
    std::optional<std::string> GetText() override { return std::nullopt; }
    void Copy(std::string_view, Copied done) override {
        ++asked;
        copied = std::move(done);
    }
    void Paste(Pasted done) override {
        ++asked;
        pasted = std::move(done);
    }
    // Answers the question asked last (taken, so an answer comes once).
    void AnswerPaste(PasteResult r) { std::exchange(pasted, nullptr)(std::move(r)); }
    // The member is emptied before the callback runs, so a callback that asks again can store its
    // new question without losing it. A question must be pending when this is called.
    void AnswerCopy(bool ok) { std::exchange(copied, nullptr)(ok); }
    // Counts copies and pastes together and is not reset: the test below reaches 1 with the
    // export, 2 with the first paste, 3 with the paste whose answer is dropped and 4 with the
    // last.
    int asked = 0;
    Copied copied;
    Pasted pasted;
};

// The browser's clipboard answers frames later, or refuses: the pop-up asks once at a time,
// says a refusal in its own words, drops an answer meant for an earlier showing, and takes
// the one it waits for.
TEST_F(ProgressImportTest, AClipboardThatAnswersLater) {
    // The test keeps its own handle to the clipboard it installs, to answer by hand and to read
    // the count.
    auto clip = std::make_shared<LaterClipboard>();
    PlatformServices::SetClipboard(clip);
    game.OpenLevel(3);
    game.Seconds(3);
    UIManager::GetInstance()->ShowUIForms(ProjectConsts::MenuPanel);
    game.Seconds(0.6);
    const std::optional<std::string> dataBefore = File("Data.txt");
    auto tapAction = [&] {
        EXPECT_TRUE(TapPath("ProgressCodePanel(Clone)/msg/button_action"));
        game.Frames(1);
    };
    auto body = [&] { return Panel()->text_body->text; };

    ASSERT_TRUE(TapPath("MenuPanel(Clone)/msg/button_export"));
    game.Seconds(0.6);
    tapAction();
    tapAction();
    EXPECT_EQ(clip->asked, 1) << "one question at a time";
    clip->AnswerCopy(false);
    EXPECT_NE(body().find("could not be copied"), std::string::npos) << body();
    ASSERT_TRUE(TapPath("ProgressCodePanel(Clone)/button_close"));
    game.Seconds(0.6);

    ASSERT_TRUE(TapPath("MenuPanel(Clone)/msg/button_import"));
    game.Seconds(0.6);
    tapAction();
    tapAction();
    // One from the export and one from the two taps just made; the second tap came while the first
    // was unanswered.
    EXPECT_EQ(clip->asked, 2);
    EXPECT_EQ(Panel()->step(), ProgressCodePanel::Step::Paste);
    clip->AnswerPaste({std::nullopt, true});
    EXPECT_EQ(Panel()->step(), ProgressCodePanel::Step::Paste);
    EXPECT_NE(body().find("could not be read"), std::string::npos) << body();
    EXPECT_TRUE(game.log().Contains("progress code: the clipboard could not be read"));

    // Asked, then the pop-up shown afresh before the answer: the answer is not for it.
    const std::string good = ProgressCode::Encode(Sample(false));
    tapAction();
    // The clipboard still holds the callback of the earlier showing. The answer is a valid code,
    // so only its being late can keep the pop-up at Paste.
    Panel()->ShowImport();
    clip->AnswerPaste({good, false});
    EXPECT_EQ(Panel()->step(), ProgressCodePanel::Step::Paste);

    tapAction();
    // The dropped answer must not leave the pop-up waiting: this tap has to ask anew.
    EXPECT_EQ(clip->asked, 4);
    clip->AnswerPaste({good, false});
    // No frame runs in between, so the step must change within the callback itself.
    EXPECT_EQ(Panel()->step(), ProgressCodePanel::Step::Ask);
    EXPECT_EQ(File("Data.txt"), dataBefore) << "nothing replaced before the answer";
    // The clipboard was installed through a static call and is not tied to the fixture, so it is
    // taken out by hand.
    PlatformServices::SetClipboard(nullptr);
}

}  // namespace
}  // namespace rm
