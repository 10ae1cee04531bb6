/*
 * Checks a typed key and value store kept in a JSON file: what it accepts, when it writes, and
 * what it does with a file it cannot use. Setters change memory and mark the store dirty, Save
 * writes only a dirty store, and Load replaces memory with the file. A damaged file is moved aside
 * and saving goes on, while a file that cannot be read or moved turns saving off for that store.
 * Results are mostly checked through a second PrefStore on the same path or by reading the raw
 * file, so memory cannot hide a bad write.
 */
#include "engine/io/PrefStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "engine/io/AtomicFile.h"
#include "engine/io/FileFaults.h"
#include "engine/io/Log.h"
#include "support/TestDir.h"

namespace rm {
namespace {

using test::TestDir;

TEST(PrefStore, RoundTripsEveryTypeThroughTheFile) {
    TestDir dir;
    auto file = dir / "prefs.json";
    const std::string chinese = "音乐音量 ✓ 🐦";
    {
        // The file does not exist yet; Load counts that as success with no keys, not as damage.
        PrefStore prefs(file);
        ASSERT_TRUE(prefs.Load());
        EXPECT_TRUE(prefs.SetInt("hasReview", 1));
        EXPECT_TRUE(prefs.SetInt("min", std::numeric_limits<int>::min()));
        EXPECT_TRUE(prefs.SetInt("max", std::numeric_limits<int>::max()));
        EXPECT_TRUE(prefs.SetFloat("AudioBackgroundVolumns", 0.8f));
        EXPECT_TRUE(prefs.SetFloat("tiny", 1.17549435e-38f));
        EXPECT_TRUE(prefs.SetFloat("negative", -3.25f));
        EXPECT_TRUE(prefs.SetString("name", chinese));
        EXPECT_TRUE(prefs.SetString(chinese, "key in UTF-8"));
        EXPECT_TRUE(prefs.SetString("quote", "a \"b\" \\ c\n"));
        EXPECT_TRUE(prefs.SetString("empty", ""));
        ASSERT_TRUE(prefs.Save());
    }
    // A fresh store shares no memory with the first, so each value below must have come through
    // the file.
    PrefStore prefs(file);
    ASSERT_TRUE(prefs.Load());
    EXPECT_EQ(prefs.GetInt("hasReview"), 1);
    EXPECT_EQ(prefs.GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(prefs.GetInt("max"), std::numeric_limits<int>::max());
    // Bit for bit, not just close.
    float v = prefs.GetFloat("AudioBackgroundVolumns");
    float expected = 0.8f;
    EXPECT_EQ(std::memcmp(&v, &expected, sizeof v), 0);
    EXPECT_EQ(prefs.GetFloat("tiny"), 1.17549435e-38f);
    EXPECT_EQ(prefs.GetFloat("negative"), -3.25f);
    EXPECT_EQ(prefs.GetString("name"), chinese);
    EXPECT_EQ(prefs.GetString(chinese), "key in UTF-8");
    EXPECT_EQ(prefs.GetString("quote"), "a \"b\" \\ c\n");
    // A stored empty string is a key like the others, not the absence of one.
    EXPECT_TRUE(prefs.HasKey("empty"));
    EXPECT_FALSE(prefs.IsDirty());
    // Widened to double, 0.8f would print as about 0.800000011920929. The comma right after 0.8 in
    // the searched text rules out such extra digits.
    EXPECT_NE(AtomicFile::ReadAll(file)->find("\"AudioBackgroundVolumns\": 0.8,"),
              std::string::npos)
        << "floats print in their shortest form";
}

TEST(PrefStore, KeysHaveOneTypeAndDefaults) {
    PrefStore prefs;  // memory only
    EXPECT_FALSE(prefs.HasKey("k"));
    EXPECT_EQ(prefs.GetInt("k", 7), 7);
    EXPECT_EQ(prefs.GetFloat("k", 0.5f), 0.5f);
    EXPECT_EQ(prefs.GetString("k", "d"), "d");

    // A key has one type at a time. Reading it as another type gives the caller's default with no
    // conversion, and setting it as another type drops the old value.
    prefs.SetInt("k", 3);
    EXPECT_EQ(prefs.GetFloat("k", 0.5f), 0.5f) << "an int is not read as a float";
    EXPECT_EQ(prefs.GetString("k", "d"), "d");
    prefs.SetFloat("k", 2.5f);
    EXPECT_EQ(prefs.GetInt("k", 7), 7) << "setting another type replaces the key";
    EXPECT_EQ(prefs.GetFloat("k"), 2.5f);

    prefs.DeleteKey("k");
    EXPECT_FALSE(prefs.HasKey("k"));
    prefs.SetInt("a", 1);
    prefs.SetString("b", "x");
    prefs.DeleteAll();
    EXPECT_FALSE(prefs.HasKey("a"));
    EXPECT_FALSE(prefs.HasKey("b"));
}

TEST(PrefStore, SaveWritesOnlyWhenSomethingChanged) {
    TestDir dir;
    auto file = dir / "prefs.json";
    PrefStore prefs(file);
    ASSERT_TRUE(prefs.Load());
    // Save on an unchanged store returns true, since there is nothing left to do, and does not
    // create the file.
    EXPECT_TRUE(prefs.Save());
    EXPECT_FALSE(std::filesystem::exists(file)) << "nothing to write yet";

    prefs.SetInt("a", 1);
    EXPECT_TRUE(prefs.IsDirty());
    ASSERT_TRUE(prefs.Save());
    EXPECT_FALSE(prefs.IsDirty());

    // Neither call alters what the file would hold, so the store stays clean and a later Save can
    // skip the write.
    prefs.SetInt("a", 1);  // same value
    prefs.DeleteKey("missing");
    EXPECT_FALSE(prefs.IsDirty());
    // Ints and floats sit in separate sections of the file, so 1 and 1.0f are saved differently
    // even though the numbers are equal.
    prefs.SetFloat("a", 1.0f);  // same number, other type: a change
    EXPECT_TRUE(prefs.IsDirty());
}

// JSON has no NaN or infinity, and its text must be valid UTF-8. A refused setter returns false,
// adds no key and leaves the store clean.
TEST(PrefStore, RejectsValuesTheFileCannotHold) {
    PrefStore prefs;
    LogCapture log;
    EXPECT_FALSE(prefs.SetFloat("v", std::numeric_limits<float>::quiet_NaN()));
    EXPECT_FALSE(prefs.SetFloat("v", std::numeric_limits<float>::infinity()));
    EXPECT_FALSE(prefs.SetString("s", "bad \xff byte"));
    EXPECT_FALSE(prefs.SetString("s", "overlong \xc0\xaf"));
    EXPECT_FALSE(prefs.SetString("s", "surrogate \xed\xa0\x80"));
    // Keys go into the file as text too, so they pass the same UTF-8 check as string values.
    EXPECT_FALSE(prefs.SetInt("key \xe4\xb8", 1));  // truncated sequence
    EXPECT_FALSE(prefs.HasKey("v"));
    EXPECT_FALSE(prefs.HasKey("s"));
    EXPECT_FALSE(prefs.IsDirty());
    // One line for each refusal: two floats, three strings and one key.
    EXPECT_EQ(log.Count("PrefStore: "), 6);
}

TEST(PrefStore, DamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
    const std::string cases[] = {
        "",
        "not json at all",
        "{\"version\":1,\"ints\":{\"a\":1}",  // cut off mid-write
        "[1,2,3]",
        "{\"ints\":{\"a\":1}}",          // no version
        "{\"version\":99,\"ints\":{}}",  // from a newer game
        "{\"version\":1,\"ints\":{\"a\":\"1\"}}",
        "{\"version\":1,\"ints\":{\"a\":1.5}}",
        "{\"version\":1,\"ints\":{\"a\":9999999999}}",
        "{\"version\":1,\"floats\":{\"a\":1e300}}",
        "{\"version\":1,\"strings\":{\"a\":3}}",
        "{\"version\":1,\"ints\":[]}",
        "{\"version\":1,\"ints\":{\"a\":1},\"strings\":{\"a\":\"x\"}}",
        "{\"version\":1,\"strings\":{\"a\":\"\xff\"}}",
        std::string(20000, '[') + std::string(20000, ']'),  // deep, under the cap
        std::string(PrefStore::kMaxFileBytes + 1, ' '),     // over the cap: not parsed
    };
    // Some cases are valid JSON with values that do not fit: 9999999999 is above the largest
    // 32-bit int, 2147483647, and 1e300 is above the largest float, about 3.4e38. A key in both
    // ints and strings is damage as well, because a key has one type. The 20000 nested brackets
    // must be refused without using up the stack. Each case gets its own folder, so the entry
    // found later can only be its own backup.
    for (const std::string& content : cases) {
        SCOPED_TRACE(content);
        TestDir dir;
        auto file = dir / "prefs.json";
        ASSERT_TRUE(AtomicFile::Write(file, content));

        LogCapture log;
        PrefStore prefs(file);
        EXPECT_FALSE(prefs.Load());
        // Nothing is salvaged: even where "a" could be read before the damage, the store must not
        // hold it.
        EXPECT_FALSE(prefs.HasKey("a"));
        EXPECT_EQ(log.Count("is damaged"), 1) << testing::PrintToString(log.Lines());
        EXPECT_TRUE(log.Contains("started with empty preferences"));

        auto entries = dir.Entries();
        // A single entry means the damaged file was moved, not copied; prefs.json itself is gone.
        ASSERT_EQ(entries.size(), 1u);
        // Only the start of the name is fixed, so the rest is not compared.
        EXPECT_EQ(entries[0].rfind("prefs.json.damaged-", 0), 0u) << entries[0];
        EXPECT_TRUE(log.Contains(entries[0])) << "the log names the backup";
        EXPECT_EQ(AtomicFile::ReadAll(dir / entries[0]), content) << "backup is byte for byte";

        // The store works normally afterwards.
        prefs.SetInt("a", 5);
        // With the damaged file out of the way its name is free, so saving stays on. This is the
        // difference from a file that could not be moved.
        ASSERT_TRUE(prefs.Save());
        PrefStore again(file);
        EXPECT_TRUE(again.Load());
        EXPECT_EQ(again.GetInt("a"), 5);
    }
}

// The two loads run back to back, so the backup names must differ even when they are made at
// almost the same moment.
TEST(PrefStore, SecondDamageDoesNotOverwriteTheFirstBackup) {
    TestDir dir;
    auto file = dir / "prefs.json";
    for (const char* junk : {"junk one", "junk two"}) {
        ASSERT_TRUE(AtomicFile::Write(file, junk));
        PrefStore prefs(file);
        EXPECT_FALSE(prefs.Load());
    }
    EXPECT_EQ(dir.Entries().size(), 2u);
}

// A file the store cannot read or keep is never written over: the run starts empty and
// saves nothing. Faults are injected, since tests may run as root.
TEST(PrefStore, AFileItCannotReadOrKeepIsLeftAsItIs) {
    struct Case {
        const char* what;
        const char* content;  // nullptr: a FIFO
        FileFaults::Op op;
        int error;
    };
    // The first file is valid but cannot be read, the second is damaged but cannot be moved aside,
    // and the third is no plain file. In each case a save would destroy something the store has
    // not taken in or kept.
    const Case cases[] = {
        {"no permission to read", "{\"version\":1,\"ints\":{\"a\":1}}", FileFaults::Op::Read,
         EACCES},
        {"damaged in a read-only folder", "junk", FileFaults::Op::MoveAside, EROFS},
        {"a FIFO", nullptr, FileFaults::Op::Read, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestDir dir;
        auto file = dir / "prefs.json";
        if (c.content)
            ASSERT_TRUE(AtomicFile::Write(file, c.content));
        else
            ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        FileFaults::Scope fault(c.op, c.error ? "prefs.json" : "", c.error);

        LogCapture log;
        PrefStore prefs(file);
        // Nothing writes to the FIFO, so a Load that waited for data would hang the test here.
        EXPECT_FALSE(prefs.Load());
        EXPECT_FALSE(prefs.SavesToFile());
        EXPECT_EQ(log.Count("which will not be saved"), 1) << testing::PrintToString(log.Lines());
        // Setters still work in memory, so the run can go on; only Save refuses, and it says so by
        // returning false.
        EXPECT_TRUE(prefs.SetInt("a", 2));
        EXPECT_FALSE(prefs.Save());
        // The single entry shows that the refused Save left no temporary file and that no backup
        // was made.
        EXPECT_EQ(dir.Entries(), std::vector<std::string>{"prefs.json"});
        if (c.content) {
            EXPECT_EQ(AtomicFile::ReadAll(file), c.content);
        }
    }
}

TEST(PrefStore, FailedSaveKeepsChangesForTheNextTry) {
    TestDir dir;
    // The parent folder does not exist and Save does not create it, which gives a write error
    // without an injected fault.
    PrefStore prefs(dir / "missing" / "prefs.json");
    prefs.SetInt("a", 1);
    LogCapture log;
    EXPECT_FALSE(prefs.Save());
    // The dirty mark must survive the failure, or the next Save would see nothing to do and return
    // true without writing.
    EXPECT_TRUE(prefs.IsDirty());
    EXPECT_TRUE(log.Contains("preferences not saved"));

    std::filesystem::create_directory(dir / "missing");
    // No setter runs between the two saves, so the value written here is the one kept from the
    // failed try.
    EXPECT_TRUE(prefs.Save());
    PrefStore again(dir / "missing" / "prefs.json");
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.GetInt("a"), 1);

    LogCapture noFile;
    // A store without a path works in memory, but saving a change must fail and not pass as
    // success, or the caller would believe it was kept.
    PrefStore memoryOnly;
    memoryOnly.SetInt("a", 1);
    EXPECT_FALSE(memoryOnly.Save());
    EXPECT_TRUE(noFile.Contains("no file to save to"));
}

TEST(PrefStore, LoadReplacesMemoryWithTheFile) {
    TestDir dir;
    auto file = dir / "prefs.json";
    // This store saves without a Load first; that is allowed, and it writes just what was set.
    PrefStore writer(file);
    writer.SetInt("a", 1);
    ASSERT_TRUE(writer.Save());

    PrefStore prefs(file);
    // Set before Load to show that Load replaces and does not merge: the key disappears, and so
    // does the dirty mark it had caused.
    prefs.SetInt("unsaved", 2);
    ASSERT_TRUE(prefs.Load());
    EXPECT_EQ(prefs.GetInt("a"), 1);
    EXPECT_FALSE(prefs.HasKey("unsaved"));
    EXPECT_FALSE(prefs.IsDirty());
}

// A key twice in one section comes only from a hand edit. The settings are kept rather than
// set aside: the last value counts, as JSON readers take it, one line names the key and its
// line, and the next save writes the key once.
TEST(PrefStore, AKeyTwiceKeepsTheFileAndTheLastValue) {
    TestDir dir;
    auto file = dir / "prefs.json";
    // The second "AudioBackgroundVolumns" stands on the third line of this text, which is the line
    // number the log must give. The two values differ, so the result shows which one was used.
    const std::string text =
        "{\"version\": 1,\n"
        " \"floats\": {\"AudioBackgroundVolumns\": 0.5,\n"
        "            \"AudioBackgroundVolumns\": 0.25},\n"
        " \"ints\": {\"hasReview\": 1}}\n";
    ASSERT_TRUE(AtomicFile::Write(file, text));
    LogCapture log;
    PrefStore prefs(file);
    EXPECT_TRUE(prefs.Load());
    EXPECT_EQ(prefs.GetFloat("AudioBackgroundVolumns"), 0.25f);
    EXPECT_EQ(prefs.GetInt("hasReview"), 1);
    EXPECT_TRUE(
        log.Contains("prefs.json line 3: the key \"AudioBackgroundVolumns\" appears twice "
                     "in one object; the last value is used"))
        << testing::PrintToString(log.Lines());
    // The duplicate is only a warning: Load returns true, the other settings are read, and no
    // backup appears in the folder.
    EXPECT_FALSE(log.Contains("damaged"));
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"prefs.json"});

    // Save writes only after a change, so hasReview goes from 1 to 2 to make sure the file is
    // written again.
    prefs.SetInt("hasReview", 2);
    ASSERT_TRUE(prefs.Save());
    const std::string saved = AtomicFile::ReadAll(file).value_or("");
    // The first and the last position of a text are the same when it occurs once; in the text
    // before this save they differed.
    EXPECT_EQ(saved.find("AudioBackgroundVolumns"), saved.rfind("AudioBackgroundVolumns")) << saved;
}

}  // namespace
}  // namespace rm
