/*
 * Drives the typed save service through its static calls, then compares the raw text left in the
 * backend and the lines it logged. The backend is shared state installed with Services::SetStore,
 * so a test that needs a different one installs it before its first save call. Values travel as
 * JSON text: Set writes it, Get parses it strictly for the requested type and falls back to the
 * caller's default. The later tests make writes fail and follow a value from being kept by the
 * service to being written by the next Set, by Flush or by the on-screen notice.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/economy/SaveNotice.h"
#include "game/economy/SaveService.h"
#include "platform/services/MemoryKeyValueStore.h"
#include "platform/services/Services.h"
#include "platform/services/SqliteKeyValueStore.h"
#include "support/BrokenStore.h"
#include "support/SceneFixture.h"
#include "support/TempDataFolder.h"

using namespace platform;

namespace {

/// The save store over an in-memory backend whose entries the test can read.
class SaveServiceTest : public testing_support::SceneFixture {
protected:
    // The member initialiser has already built the store when this body runs, so a real backend is
    // installed and not a null pointer.
    SaveServiceTest() { Services::SetStore(store); }

    std::vector<std::string> Lines() const { return log.Messages(); }

    // Shared with Services, so the entries stay readable here even after a test has installed
    // another store.
    std::shared_ptr<MemoryKeyValueStore> store = std::make_shared<MemoryKeyValueStore>();
};

TEST_F(SaveServiceTest, AFreshInstallReadsTheDefaultSilently) {
    EXPECT_EQ(SaveService::Get<int>("saveData.LastReachedLevel", 0), 0);
    EXPECT_EQ(SaveService::Get<std::string>("customizationSaveData.LastSelectedCustomizationID", "0"), "0");
    EXPECT_TRUE(SaveService::Get<bool>("CustomizationButton.IsSelectedBefore.0", true));
    EXPECT_TRUE(log.Entries().empty());
    // A read must not write its default back; otherwise a key that was only looked at would count
    // as saved.
    EXPECT_TRUE(store->entries().empty());
}

TEST_F(SaveServiceTest, ValuesAreStoredAsCompactJsonTextAndReadBack) {
    SaveService::Set<std::string>("customizationSaveData.LastSelectedCustomizationID", "3");
    SaveService::Set<bool>("CustomizationButton.IsSelectedBefore.2", true);
    SaveService::Set<int>("saveData.LastReachedLevel", 12);
    SaveService::Set<int>("gold.Amount", -30);
    SaveService::Set<std::string>("quoted", "a \"b\"\n");

    // Text keeps its JSON quotes in the store, so the string 3 and the number 3 stay
    // distinguishable when read back.
    EXPECT_EQ(store->entries().at("customizationSaveData.LastSelectedCustomizationID"), "\"3\"");
    EXPECT_EQ(store->entries().at("CustomizationButton.IsSelectedBefore.2"), "true");
    EXPECT_EQ(store->entries().at("saveData.LastReachedLevel"), "12");
    EXPECT_EQ(store->entries().at("gold.Amount"), "-30");
    // In the raw literal \n is two characters, a backslash and an n: the line break is stored
    // escaped, not as a real newline.
    EXPECT_EQ(store->entries().at("quoted"), R"("a \"b\"\n")");

    EXPECT_EQ(SaveService::Get<std::string>("customizationSaveData.LastSelectedCustomizationID", "0"), "3");
    EXPECT_TRUE(SaveService::Get<bool>("CustomizationButton.IsSelectedBefore.2", false));
    EXPECT_EQ(SaveService::Get<int>("saveData.LastReachedLevel", 0), 12);
    EXPECT_EQ(SaveService::Get<int>("gold.Amount", 0), -30);
    EXPECT_EQ(SaveService::Get<std::string>("quoted", ""), "a \"b\"\n");
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(SaveServiceTest, TextThatIsNotTheRequestedTypeIsReportedAndKeptAsideBeforeTheDefaultIsUsed) {
    const std::string prefix = SaveService::getDeserializationError;
    // Each text fails as an int in its own way: not JSON, a string, a bool, a fraction, extra text
    // after a valid number, a whole number above 2147483647, a number too large even for a double,
    // and null.
    const char* cases[] = {"abc", "\"3\"", "true", "3.5", "12 13", "99999999999", "1e400", "null"};
    std::string aside = "k.corrupt";
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        const std::string stored = cases[i];
        SCOPED_TRACE(stored);
        store->SetString("k", stored);
        log.Clear();
        // The default is 7, which none of the texts contains, so a partly parsed value such as the
        // 3 of 3.5 could not pass for it.
        EXPECT_EQ(SaveService::Get<int>("k", 7), 7);
        ASSERT_FALSE(log.Entries().empty());
        EXPECT_EQ(log.Entries()[0].level, LogLevel::Warning) << "seen in every mode";
        const std::string& line = log.Entries()[0].message;
        // rfind with position 0 can only match at the very start, which makes this a starts-with
        // check.
        EXPECT_EQ(line.rfind(prefix, 0), 0u) << line;
        EXPECT_NE(line.find("it is kept as " + aside + "."), std::string::npos) << line;
        // Each damaged text has a record of its own; none is written over.
        EXPECT_EQ(store->entries().at(aside), stored);
        EXPECT_EQ(store->entries().count("k"), 0u) << "moved, so the next Set cannot overwrite it unseen";
        log.Clear();
        // The damaged entry has been moved away, so this second read finds no key at all and
        // behaves like a fresh install.
        EXPECT_EQ(SaveService::Get<int>("k", 7), 7);
        EXPECT_TRUE(log.Entries().empty()) << "reported once";
        // The first text goes to k.corrupt. After i = 0 the expected name becomes k.corrupt.2, and
        // so on until the eighth text lands in k.corrupt.8.
        aside = "k.corrupt." + std::to_string(i + 2);
    }
    // The same damaged text again goes to the record that already holds it.
    store->SetString("k", "abc");
    SaveService::Get<int>("k", 7);
    // With eight cases this looks for k.corrupt.9, which would exist if the repeated abc had been
    // given a new record instead of reusing the first.
    EXPECT_EQ(store->entries().count("k.corrupt." + std::to_string(std::size(cases) + 1)), 0u);

    // Strictness holds for the other types too: the number 1 is not taken as true, and a bare 3 is
    // not taken as text.
    store->SetString("b", "1");
    EXPECT_FALSE(SaveService::Get<bool>("b", false));
    store->SetString("s", "3");
    EXPECT_EQ(SaveService::Get<std::string>("s", "0"), "0");
    EXPECT_EQ(store->entries().at("s.corrupt"), "3");
}

TEST_F(SaveServiceTest, AnEmptyStoredTextReadsAsTheDefaultSilently) {
    store->SetString("k", "");
    EXPECT_EQ(SaveService::Get<int>("k", 5), 5);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(SaveServiceTest, EmptyKeysStoreNothingAndSayWhy) {
    SaveService::Set<int>("", 4);
    EXPECT_TRUE(store->entries().empty());
    EXPECT_EQ(Lines(), std::vector<std::string>{"Set error: Key is null or empty."});

    log.Clear();
    EXPECT_EQ(SaveService::Get<int>("", 9), 9);
    EXPECT_EQ(Lines(), std::vector<std::string>{"Get error: Key is null or empty, returning default value."});

    log.Clear();
    // Has and Delete pass over such a key without a log line, whereas Set and Get each say why
    // they refused it.
    EXPECT_FALSE(SaveService::Has(""));
    SaveService::Delete("");
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(SaveServiceTest, AValueThatCannotBeSerialisedIsNotStored) {
    SaveService::Set<std::string>("k", "ok");
    // The byte 0xFF cannot occur in UTF-8, so this string has no valid JSON form. The value saved
    // before it has to survive the failed Set.
    SaveService::Set<std::string>("k", std::string("bad \xff utf-8"));
    EXPECT_EQ(store->entries().at("k"), "\"ok\"");
    ASSERT_EQ(log.Entries().size(), 1u);
    const std::string prefix = SaveService::setSerializationError;
    EXPECT_EQ(log.Entries()[0].message.rfind(prefix, 0), 0u);
    // Something must follow the fixed prefix, so that the line also carries detail about this
    // particular failure.
    EXPECT_GT(log.Entries()[0].message.size(), prefix.size());
}

TEST_F(SaveServiceTest, DeleteRemovesAnEntryAndReportsAMissingOne) {
    store->SetString("other", "1");
    SaveService::Delete("missing");
    EXPECT_EQ(Lines(), std::vector<std::string>{"Key does not exist: missing"});
    EXPECT_EQ(store->entries().size(), 1u);

    log.Clear();
    SaveService::Set<int>("k", 1);
    EXPECT_TRUE(SaveService::Has("k"));
    SaveService::Delete("k");
    // The whole log is compared, so this also shows that the Set and Has calls since the clear
    // logged nothing.
    EXPECT_EQ(Lines(), std::vector<std::string>{"Key deleted successfully: k"});
    EXPECT_FALSE(SaveService::Has("k"));
    EXPECT_TRUE(SaveService::Has("other"));
}

TEST_F(SaveServiceTest, ValuesSurviveARestartOfTheSqliteStore) {
    testing_support::TempDataFolder data;
    Services::SetStore(SqliteKeyValueStore::Open(data.path()));
    SaveService::Set<int>("saveData.LastReachedLevel", 7);
    SaveService::Set<std::string>("customizationSaveData.LastSelectedCustomizationID", "2");

    // The test holds no pointer to the first store. Dropping it here means the values read below
    // have to come from the folder through a newly opened store.
    Services::SetStore(nullptr);
    Services::SetStore(SqliteKeyValueStore::Open(data.path()));
    EXPECT_EQ(SaveService::Get<int>("saveData.LastReachedLevel", 0), 7);
    EXPECT_EQ(SaveService::Get<std::string>("customizationSaveData.LastSelectedCustomizationID", "0"), "2");
    // Uninstalled before the temporary folder goes out of scope, so that no installed store still
    // refers to it.
    Services::SetStore(nullptr);
}

// A full disk or a read-only save must not turn into a wrong value read back: the
// game would replay the level it just won for ever.
TEST_F(SaveServiceTest, AFailedWriteIsKeptReadBackAndWrittenWhenTheStoreWorksAgain) {
    auto broken = std::make_shared<testing_support::BrokenStore>();
    // The qualified call runs the base class's SetString, whatever BrokenStore overrides. It
    // plants 3 as the last value saved before writes began to fail.
    broken->MemoryKeyValueStore::SetString("saveData.LastReachedLevel", "3");
    Services::SetStore(broken);
    EXPECT_TRUE(SaveService::IsSaving());

    SaveService::Set<int>("saveData.LastReachedLevel", 4);
    SaveService::Set<int>("gold.Amount", 150);
    SaveService::Set<int>("saveData.LastReachedLevel", 5);
    // Deletions have to be kept like values: gold.Amount was waiting as 150, must now read as
    // absent, and must not turn up in the store once writes work again.
    SaveService::Delete("gold.Amount");
    EXPECT_EQ(SaveService::Get<int>("saveData.LastReachedLevel", 0), 5);
    EXPECT_FALSE(SaveService::Has("gold.Amount"));
    EXPECT_FALSE(SaveService::IsSaving());
    EXPECT_EQ(broken->entries().at("saveData.LastReachedLevel"), "3") << "nothing reached the store";
    // Three Sets and a Delete have failed by now, yet only the first failure is logged as an
    // error.
    EXPECT_EQ(log.Errors(), std::vector<std::string>{SaveService::notSavingError}) << "said once";

    EXPECT_FALSE(SaveService::Flush());
    broken->broken = false;
    log.Clear();
    // This write of an unrelated key is what carries the waiting level 5 into the store; no Flush
    // is called in between.
    SaveService::Set<bool>("CustomizationButton.IsSelectedBefore.1", true);
    EXPECT_TRUE(SaveService::IsSaving());
    EXPECT_EQ(broken->entries().at("saveData.LastReachedLevel"), "5");
    EXPECT_EQ(broken->entries().at("CustomizationButton.IsSelectedBefore.1"), "true");
    EXPECT_EQ(broken->entries().count("gold.Amount"), 0u);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{SaveService::savingAgainError}) << "and once when it clears";

    // A flush alone writes what is kept, once the store takes it.
    broken->broken = true;
    SaveService::Set<int>("gold.Amount", 7);
    broken->broken = false;
    EXPECT_TRUE(SaveService::Flush());
    EXPECT_EQ(broken->entries().at("gold.Amount"), "7");
}

TEST_F(SaveServiceTest, AStoreThatCannotSaveIsNotSavingEvenWhileItsWritesSucceed) {
    Services::SetStore(std::make_shared<MemoryKeyValueStore>(false));
    SaveService::Set<int>("gold.Amount", 1);
    EXPECT_EQ(SaveService::Get<int>("gold.Amount", 0), 1);
    // The write was accepted and reads back, so IsSaving cannot rest on write results alone; it
    // also answers for whether the store can keep data at all.
    EXPECT_FALSE(SaveService::IsSaving());
}

TEST_F(SaveServiceTest, TheNoticeShowsWhileProgressIsNotSavedAndRetriesTheKeptValues) {
    auto broken = std::make_shared<testing_support::BrokenStore>();
    Services::SetStore(broken);
    auto& saver = CreateNode("Canvas").AddComponent<SaveNotice>();
    saver.notice.Reset(&CreateNode("Notice"));
    Step();
    EXPECT_FALSE(saver.notice->activeSelf());

    SaveService::Set<int>("gold.Amount", 120);
    Step();
    EXPECT_TRUE(saver.notice->activeSelf());
    broken->broken = false;
    // The store works again, but nothing has been written since, so the notice stays up until its
    // own retry. 4 s is short of the five-second interval, and 4 + 1.1 = 5.1 s is past it.
    StepSeconds(4);
    EXPECT_TRUE(saver.notice->activeSelf()) << "the next retry is five seconds after the last";
    StepSeconds(1.1);
    EXPECT_FALSE(saver.notice->activeSelf());
    EXPECT_EQ(broken->entries().at("gold.Amount"), "120") << "written without another write";
}

}  // namespace
