// The inventory store: first and later starts, the save file's exact shape, files written by
// another program, and missing, corrupt and unwritable files.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GalleyFixture.h"
#include "platform/LogCapture.h"

namespace {

using galleytest::InventoryFile;

// Keeps order and duplicates, so a single vector comparison checks which entries there are, how
// many, and in what sequence.
std::vector<int> Ids(const std::vector<Item>& items) {
    std::vector<int> ids;
    for (const Item& i : items) ids.push_back(i.ID);
    return ids;
}

// Matches kFileName anywhere in the name, so the live file is counted along with files set aside
// or left over, and a folder of that name counts too. A size of 1 therefore means that nothing
// lies beside the live entry.
std::vector<std::filesystem::path> FilesBeside() {
    std::vector<std::filesystem::path> out;
    for (auto& e : std::filesystem::directory_iterator(cab::DataFolder::Path()))
        if (e.path().filename().string().find(InventoryManager::kFileName) != std::string::npos)
            out.push_back(e.path());
    return out;
}

// Plays several process starts within one test. StartProcess replaces the world and the static
// instance but leaves the data folder and settings as they are, so each start finds what the one
// before saved. ForgetSavedInventory wipes that only around a test.
class InventoryManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGalleyTypes();
        galleytest::ForgetSavedInventory();
        // Three items with IDs 0, 1 and 2; the expected lists below that end in 0, 1, 2 end with
        // this catalogue.
        catalogue = galleytest::MakeCatalogue(3);
    }
    void TearDown() override {
        world.reset();
        InventoryManager::_instance.Reset();
        galleytest::ForgetSavedInventory();
    }

    // One start of the process: a fresh world whose first scene holds the manager.
    InventoryManager* StartProcess(std::vector<Item> sceneList = {}) {
        // Both must go first: with the old instance still set, the new manager would take itself
        // for a copy and remove itself, as the test of a second manager shows.
        world.reset();
        InventoryManager::_instance.Reset();
        world = std::make_unique<cab::World>();
        cab::Ref<InventoryManager> m = AddManager(std::move(sceneList));
        world->Tick();  // Start: the catalogue is appended
        return m.Get();
    }
    // A copy of the manager destroys its own object at once outside a tick, hence the Ref.
    cab::Ref<InventoryManager> AddManager(std::vector<Item> sceneList) {
        // The scene list, inventory and catalogue are all assigned before EndBatch, so the manager
        // does not start up without them.
        world->BeginBatch();
        cab::SceneObject* o = world->CreateObject("Inventory");
        auto* inv = o->AddComponent<Inventory>();
        inv->inventoryItems = std::move(sceneList);
        auto* m = o->AddComponent<InventoryManager>();
        m->inventory = inv;
        m->itemsList = catalogue;
        // Taken before EndBatch, because a copy may already be destroyed when that call returns.
        // The Ref then tests false, whereas m would dangle.
        cab::Ref<InventoryManager> ref(m);
        world->EndBatch();
        return ref;
    }
    static std::string FileText() { return cab::Files::Read(InventoryFile()); }

    std::shared_ptr<InventoryItemList> catalogue;
    std::unique_ptr<cab::World> world;
};

TEST_F(InventoryManagerTest, FirstStartWritesTheSceneListAndTheCatalogueOnceAndLaterStartsAddNothing) {
    Item start;
    start.ID = 2;
    InventoryManager* m = StartProcess({start});
    EXPECT_EQ(cab::SettingsStore::GetInt("InventoryInitialized"), 1);
    // The scene list {2} comes first and the catalogue {0, 1, 2} follows; item 2 stays in twice,
    // as entries are not merged by ID.
    EXPECT_EQ(Ids(*m->Items()), (std::vector<int>{2, 0, 1, 2}));
    std::vector<Item> inFile;
    // Read through the save system and not from the manager, so this checks the file itself and
    // not the list in memory.
    EXPECT_EQ(Ids(XMLSAVESYSTEM::Load(inFile, InventoryManager::kFileName)), (std::vector<int>{2, 0, 1, 2}));

    // Every later start holds what the file holds: the starting items are not appended again, and a
    // save (crafting) does not double them either.
    for (int run = 0; run < 3; ++run) {
        // Runs 0 to 2 are starts 2 to 4. Each ends with a save, so the next one reads a freshly
        // written file; if a start or save appended anything, the list would grow beyond four
        // entries.
        m = StartProcess({start});
        EXPECT_EQ(Ids(*m->Items()), (std::vector<int>{2, 0, 1, 2})) << "start " << run + 2;
        m->Save();
    }
}

TEST_F(InventoryManagerTest, AnEmptyCatalogueWritesAnEmptyList) {
    // Must happen before StartProcess, since the manager holds this same catalogue and appends it
    // during the first tick. With no scene list either, the file still gets its root element, in
    // the self-closing form.
    catalogue->itemList.clear();
    StartProcess();
    EXPECT_EQ(FileText(),
              "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<ArrayOfItem xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
              "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" />\n");
}

TEST_F(InventoryManagerTest, SaveWritesEveryFieldInOrderAndLaterStartsReadItBack) {
    Item craft;
    craft.requiredItems = {1, 2};
    craft.tier = ItemTier::Legendary;
    craft.Name = "Meal box";
    craft.ID = 2;
    craft.category = ItemCategory::Beverages;
    craft.isAvailable = true;
    craft.RequiredXP = 4;
    craft.PrepareTime = 7.5f;
    craft.UnlockCost = 300;
    // 1.1 has no exact binary form, so it has to be written as the short text 1.1 and still read
    // back as the very same float, which the exact comparison further down checks.
    craft.HappinessMultiplier = 1.1f;
    craft.isPurchased = false;
    Item nameless;  // no name: no Name element
    nameless.ID = 1;
    const auto fullCatalogue = catalogue->itemList;
    catalogue->itemList.clear();  // the file then holds the scene list alone
    StartProcess({craft, nameless});
    // Put back because AddItem(0) below looks the item up in the catalogue. It also makes the
    // second start a real check: the list must stay {2, 1}, so a full catalogue is not appended to
    // the list from the file.
    catalogue->itemList = fullCatalogue;

    // Compares the whole text, so the byte-order mark, the line ends, the two-space indent and the
    // element order are all fixed. Enum values are written by name, and an empty requiredItems
    // list keeps its element while an empty name drops it.
    EXPECT_EQ(FileText(),
              "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<ArrayOfItem xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
              "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n"
              "  <Item>\n"
              "    <requiredItems>\n"
              "      <int>1</int>\n"
              "      <int>2</int>\n"
              "    </requiredItems>\n"
              "    <tier>Legendary</tier>\n"
              "    <Name>Meal box</Name>\n"
              "    <ID>2</ID>\n"
              "    <category>Beverages</category>\n"
              "    <isAvailable>true</isAvailable>\n"
              "    <RequiredXP>4</RequiredXP>\n"
              "    <PrepareTime>7.5</PrepareTime>\n"
              "    <UnlockCost>300</UnlockCost>\n"
              "    <HappinessMultiplier>1.1</HappinessMultiplier>\n"
              "    <isPurchased>false</isPurchased>\n"
              "  </Item>\n"
              "  <Item>\n"
              "    <requiredItems />\n"
              "    <tier>Common</tier>\n"
              "    <ID>1</ID>\n"
              "    <category>Food</category>\n"
              "    <isAvailable>false</isAvailable>\n"
              "    <RequiredXP>0</RequiredXP>\n"
              "    <PrepareTime>0</PrepareTime>\n"
              "    <UnlockCost>0</UnlockCost>\n"
              "    <HappinessMultiplier>0</HappinessMultiplier>\n"
              "    <isPurchased>false</isPurchased>\n"
              "  </Item>\n"
              "</ArrayOfItem>\n");

    // Second start: the file's list replaces the scene list (here: a different one).
    InventoryManager* m = StartProcess({nameless});
    // Refers to the list inside the current world, so it must not be used after the next
    // StartProcess.
    const std::vector<Item>& items = *m->Items();
    ASSERT_EQ(Ids(items), (std::vector<int>{2, 1}));
    EXPECT_EQ(items[0].requiredItems, (std::vector<int>{1, 2}));
    EXPECT_EQ(items[0].tier, ItemTier::Legendary);
    EXPECT_EQ(items[0].Name, "Meal box");
    EXPECT_EQ(items[0].category, ItemCategory::Beverages);
    EXPECT_EQ(items[0].PrepareTime, 7.5f);
    EXPECT_EQ(items[0].HappinessMultiplier, 1.1f);
    EXPECT_TRUE(items[1].requiredItems.empty());
    // The file has no Name element for this record, and it reads back as an empty string.
    EXPECT_EQ(items[1].Name, "");

    m->AddItem(0);
    m->Save();
    InventoryManager* again = StartProcess();
    // The third start gets no scene list, so the added 0 can only have come from the saved file.
    EXPECT_EQ(Ids(*again->Items()), (std::vector<int>{2, 1, 0}));
}

TEST_F(InventoryManagerTest, FileWrittenByAnotherProgramReadsBack) {
    // CRLF lines, no byte-order mark, namespace declarations swapped, an element this version
    // does not know, one record without most elements, xsi:nil on the name.
    cab::Files::ReplaceAtomically(
        InventoryFile(),
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
        "<ArrayOfItem xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\r\n"
        "  <Item>\r\n"
        "    <requiredItems>\r\n      <int>0</int>\r\n    </requiredItems>\r\n"
        "    <tier>Mythical</tier>\r\n"
        "    <Name>Caf\xC3\xA9 au lait</Name>\r\n"
        "    <ID>1</ID>\r\n"
        "    <category>Beverages</category>\r\n"
        "    <isAvailable>true</isAvailable>\r\n"
        "    <RequiredXP>2</RequiredXP>\r\n"
        "    <PrepareTime>9</PrepareTime>\r\n"
        "    <UnlockCost>150</UnlockCost>\r\n"
        "    <HappinessMultiplier>1.25</HappinessMultiplier>\r\n"
        "    <isPurchased>true</isPurchased>\r\n"
        "    <Sparkle>3</Sparkle>\r\n"
        "  </Item>\r\n"
        "  <Item>\r\n    <Name xsi:nil=\"true\" />\r\n    <ID>2</ID>\r\n  </Item>\r\n"
        "</ArrayOfItem>\r\n");
    // Written before the file kept the starting items: they are added once, and kept.
    cab::SettingsStore::SetInt("InventoryInitialized", 1);
    InventoryManager* m = StartProcess({Item{}});
    // The file gives 1, 2 and the catalogue adds 0, 1, 2, which makes five entries. The scene's
    // own Item{} has ID 0 and is left out; otherwise a second 0 would appear.
    ASSERT_EQ(Ids(*m->Items()), (std::vector<int>{1, 2, 0, 1, 2}));
    m = StartProcess({Item{}});
    const std::vector<Item>& items = *m->Items();
    // Still five entries: the catalogue was added at the previous start and is not added again.
    ASSERT_EQ(Ids(items), (std::vector<int>{1, 2, 0, 1, 2}));
    // The bytes C3 A9 are one accented letter in UTF-8 and must come through unchanged.
    EXPECT_EQ(items[0].Name, "Caf\xC3\xA9 au lait");
    EXPECT_EQ(items[0].tier, ItemTier::Mythical);
    EXPECT_EQ(items[0].requiredItems, (std::vector<int>{0}));
    EXPECT_EQ(items[0].PrepareTime, 9.0f);
    EXPECT_EQ(items[0].HappinessMultiplier, 1.25f);
    EXPECT_TRUE(items[0].isPurchased);
    EXPECT_EQ(items[1].tier, ItemTier::Common);  // missing elements keep the initial values
    EXPECT_FALSE(items[1].isAvailable);
    // A name marked xsi:nil ends up empty, just like a name that is absent.
    EXPECT_EQ(items[1].Name, "");
}

TEST_F(InventoryManagerTest, CorruptFileIsReportedAndKeptAsideNotOverwritten) {
    const std::string broken = "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<ArrayOfItem>\n  <Item>\n    <ID>1</I";
    cab::Files::ReplaceAtomically(InventoryFile(), broken);
    cab::SettingsStore::SetInt("InventoryInitialized", 1);
    Item start;
    start.ID = 1;
    // Has to exist before the start, because the error is logged while the manager loads the file.
    cab::LogCapture log;
    InventoryManager* m = StartProcess({start});

    auto errors = log.Find(cab::LogLevel::Error, "Inventory file could not be read", InventoryFile().string(),
                           "moved aside");
    ASSERT_EQ(errors.size(), 1u) << (log.Lines().empty() ? "" : log.Lines().back().text);
    EXPECT_NE(errors[0].find(":4:"), std::string::npos) << errors[0];  // the line where it breaks
    EXPECT_EQ(Ids(*m->Items()), (std::vector<int>{1, 0, 1, 2}));       // scene list, then catalogue
    EXPECT_EQ(cab::SettingsStore::GetInt("InventoryInitialized"), 1);

    // The broken bytes are kept beside, and a new file with the starting items is written at once.
    std::filesystem::path aside;
    for (const auto& f : FilesBeside())
        if (f.filename().string().find("InventoryItemsDB.corrupt-") != std::string::npos) aside = f;
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(cab::Files::Read(aside), broken);
    // The new live file and the one set aside; a third would be a temporary left over from
    // writing.
    EXPECT_EQ(FilesBeside().size(), 2u);
    std::vector<Item> inFile;
    EXPECT_EQ(Ids(XMLSAVESYSTEM::Load(inFile, InventoryManager::kFileName)), (std::vector<int>{1, 0, 1, 2}));
    // A later save must go to the live file alone and leave the bytes set aside as they are.
    m->Save();
    EXPECT_EQ(cab::Files::Read(aside), broken);
}

TEST_F(InventoryManagerTest, AMissingFileIsReportedAndWrittenAgainWithTheStartingItems) {
    // The key claims that a file was written, while SetUp has left none. That is what tells a lost
    // file from a first start, which would not report an error.
    cab::SettingsStore::SetInt("InventoryInitialized", 1);
    Item start;
    start.ID = 2;
    cab::LogCapture log;
    InventoryManager* m = StartProcess({start});
    EXPECT_EQ(log.Find(cab::LogLevel::Error, "Inventory file could not be loaded", "does not exist").size(),
              1u);
    EXPECT_EQ(log.Find(cab::LogLevel::Warning, "written anew with the starting items").size(), 1u);
    EXPECT_EQ(Ids(*m->Items()), (std::vector<int>{2, 0, 1, 2}));
    EXPECT_EQ(cab::SettingsStore::GetInt("InventoryInitialized"), 1);
    ASSERT_TRUE(cab::Files::Exists(InventoryFile()));

    // The next start reads it and says nothing about a missing file.
    cab::LogCapture later;
    // Only lines from this start count here, as they are searched in the newer capture.
    m = StartProcess({start});
    EXPECT_TRUE(later.Find(cab::LogLevel::Error, "Inventory file").empty());
    EXPECT_EQ(Ids(*m->Items()), (std::vector<int>{2, 0, 1, 2}));
}

TEST_F(InventoryManagerTest, FailedSaveIsReportedLeavesNoTemporaryAndNoInitialisedKey) {
    // A folder where the file belongs: the rename cannot replace it.
    std::filesystem::create_directories(InventoryFile());
    cab::LogCapture log;
    // The failed save does not stop the start; it shows only in the log and in the key.
    StartProcess();
    EXPECT_EQ(log.Find(cab::LogLevel::Error, "Inventory file \"InventoryItemsDB\" was not saved").size(), 1u);
    // The key claims the file exists only once it does, so the next start tries again.
    EXPECT_EQ(cab::SettingsStore::GetInt("InventoryInitialized"), 0);
    EXPECT_EQ(FilesBeside().size(), 1u);  // the folder only: no temporary file left
    std::filesystem::remove_all(InventoryFile());
    // With the folder gone the path is free again, and because the key is still 0 this start
    // writes the file and only then sets the key.
    StartProcess();
    EXPECT_EQ(cab::SettingsStore::GetInt("InventoryInitialized"), 1);
    EXPECT_TRUE(std::filesystem::is_regular_file(InventoryFile()));
}

TEST_F(InventoryManagerTest, SaveReplacesTheFileWhole) {
    InventoryManager* m = StartProcess();
    m->Save();
    std::string before = FileText();
    // Makes the second save shorter than the first, so text left over from the old file would show
    // up in the search for ID 0 or in the comparison.
    m->RemoveItem(0);
    m->Save();
    std::string after = FileText();
    EXPECT_NE(before, after);
    EXPECT_EQ(after.find("<ID>0</ID>"), std::string::npos);
    EXPECT_EQ(FilesBeside().size(), 1u);
}

TEST_F(InventoryManagerTest, ClearDeletesTheFileAndTheNextStartIsAFirstStart) {
    InventoryManager* m = StartProcess({Item{}});
    m->Save();  // the catalogue is in the file now
    m->Clear();
    EXPECT_FALSE(cab::Files::Exists(InventoryFile()));
    // The default of -1 tells a key stored as 0 from one that is absent: Clear has to store the 0.
    EXPECT_EQ(cab::SettingsStore::GetInt("InventoryInitialized", -1), 0);
    // The first 0 is the scene's Item{}, the rest is the catalogue.
    EXPECT_EQ(Ids(*m->Items()), (std::vector<int>{0, 0, 1, 2}));  // memory unchanged
    m->Clear();                                                   // deleting nothing is no error

    Item start;
    start.ID = 1;
    StartProcess({start});
    EXPECT_EQ(cab::SettingsStore::GetInt("InventoryInitialized"), 1);
    std::vector<Item> inFile;
    inFile = XMLSAVESYSTEM::Load(inFile, InventoryManager::kFileName);
    // The list begins with the new scene item 1 and not with the earlier 0, so nothing of the
    // cleared list has come back.
    EXPECT_EQ(Ids(inFile), (std::vector<int>{1, 0, 1, 2}));
}

TEST_F(InventoryManagerTest, LookUpsAddAndRemove) {
    InventoryManager* m = StartProcess();
    cab::LogCapture log;

    EXPECT_EQ(m->GetItem(1)->Name, "Coffee");
    EXPECT_EQ(m->GetItem(1), &catalogue->itemList[1]);  // the catalogue's own record
    EXPECT_EQ(m->GetItem(7), nullptr);
    EXPECT_EQ(m->GetIcon(0), nullptr);  // no picture catalogue set
    // One comes from GetItem(7) and one from GetIcon(0); the successful look-ups of item 1 add
    // none.
    EXPECT_EQ(log.Find(cab::LogLevel::Error, "Requested Item ID not in List").size(), 2u);

    m->AddItem(1);  // duplicates allowed
    EXPECT_EQ(Ids(*m->Items()), (std::vector<int>{0, 1, 2, 1}));
    m->AddItem(-5);  // not in the catalogue: nothing added
    EXPECT_EQ(m->Items()->size(), 4u);

    m->RemoveItem(1);  // the first entry of the two
    // From {0, 1, 2, 1} only the entry at position 1 goes. The later 1 stays, which is why
    // HasItem(1) still holds.
    EXPECT_EQ(Ids(*m->Items()), (std::vector<int>{0, 2, 1}));
    EXPECT_TRUE(m->HasItem(1));
    EXPECT_EQ(log.Find(cab::LogLevel::Info, "Removing Item: Coffee").size(), 1u);
    m->RemoveItem(9);  // absent: logged, nothing changes
    EXPECT_EQ(m->Items()->size(), 3u);
    EXPECT_FALSE(m->HasItem(9));
}

TEST_F(InventoryManagerTest, ASecondManagerRemovesItselfAndLeavesTheFileAlone) {
    InventoryManager* first = StartProcess();
    std::string file = FileText();
    // Added to the running world without clearing _instance, which is what makes it a copy. Its
    // two scene items would appear as extra zeros if its list reached the file or the first
    // manager.
    cab::Ref<InventoryManager> secondRef = AddManager({Item{}, Item{}});
    world->Tick();
    EXPECT_EQ(InventoryManager::_instance.Get(), first);
    // The Ref tests false once its object is destroyed.
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(FileText(), file);
    EXPECT_TRUE(first->gameObject().IsPersistent());
    // Just the three catalogue items, as at the start.
    EXPECT_EQ(first->Items()->size(), 3u);
}

}  // namespace

namespace {

// How the live file was lost, and what the log says about it.
struct LostFile {
    // Also used as the suffix of the test name, where GoogleTest accepts only letters, digits and
    // underscores.
    const char* name;
    // A plain function pointer, so the lambdas given below cannot capture anything; they find the
    // file through InventoryFile().
    void (*damage)();
    // The part of the error message that depends on the kind of loss.
    const char* logged;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// LostFile; without it a failure would print the raw bytes of the struct.
void PrintTo(const LostFile& f, std::ostream* os) {
    *os << f.name;
}

// The base fixture already derives from Test, so only the parameter interface is added here to
// provide GetParam.
class InventoryLastGoodTest : public InventoryManagerTest, public ::testing::WithParamInterface<LostFile> {};

TEST_P(InventoryLastGoodTest, TheLastGoodCopyTakesTheLostFilesPlaceAndThePlayerIsToldOnce) {
    Item kept;
    kept.ID = 2;
    kept.Name = "Kept";
    InventoryManager* m = StartProcess({kept});
    m->Save();
    // The copy has to be taken after the save and before the damage, since it is what the next
    // start falls back on.
    m->KeepLastGood();
    const std::string good = FileText();
    GetParam().damage();

    cab::LogCapture log;
    // Started without a scene list, so the leading 2 expected below can only come from the copy,
    // not from a fresh set of starting items.
    InventoryManager* next = StartProcess();
    EXPECT_EQ(log.Find(cab::LogLevel::Error, GetParam().logged, "last good copy took its place").size(), 1u);
    EXPECT_TRUE(log.Find(cab::LogLevel::Warning, "written anew").empty());
    EXPECT_EQ(Ids(*next->Items()), (std::vector<int>{2, 0, 1, 2})) << "the saved list, as it was";
    EXPECT_EQ(FileText(), good) << "the copy is back in the file's place";
    // Reading the notice also clears it, so the second call gives false. It is static and not tied
    // to one manager, which is why the later start is checked as well.
    EXPECT_TRUE(InventoryManager::TakeRestoredNotice());
    EXPECT_FALSE(InventoryManager::TakeRestoredNotice());

    // The next start reads the restored file and has nothing to say.
    cab::LogCapture later;
    next = StartProcess();
    EXPECT_TRUE(later.Find(cab::LogLevel::Error, "Inventory file").empty());
    EXPECT_EQ(Ids(*next->Items()), (std::vector<int>{2, 0, 1, 2}));
    EXPECT_FALSE(InventoryManager::TakeRestoredNotice());
}

// Covers text that breaks off inside a tag, no file at all, and a file of zero bytes. The empty
// file exists, so it is reported as unreadable and not as missing.
INSTANTIATE_TEST_SUITE_P(
    Damage, InventoryLastGoodTest,
    ::testing::Values(LostFile{"Unreadable",
                               [] {
                                   cab::Files::ReplaceAtomically(
                                       InventoryFile(),
                                       "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<ArrayOfItem><It");
                               },
                               "could not be read"},
                      LostFile{"Deleted", [] { std::filesystem::remove(InventoryFile()); }, "is missing"},
                      LostFile{"Empty", [] { cab::Files::ReplaceAtomically(InventoryFile(), ""); },
                               "could not be read"}),
    [](const ::testing::TestParamInfo<LostFile>& info) { return std::string(info.param.name); });

TEST_F(InventoryManagerTest, AnUnreadableFileIsNeverKeptAsTheLastGoodCopy) {
    InventoryManager* m = StartProcess();
    m->Save();
    m->KeepLastGood();
    // Remembers the bytes of the valid copy, to be compared after the second attempt.
    const std::string good = cab::Files::Read(XMLSAVESYSTEM::LastGoodPathFor(InventoryManager::kFileName));
    // Well-formed XML, but x is not a number for an ID. KeepLastGood must therefore refuse a file
    // whose values do not parse, not only one with broken tags.
    cab::Files::ReplaceAtomically(InventoryFile(), "<ArrayOfItem><Item><ID>x</ID></Item></ArrayOfItem>");
    cab::LogCapture log;
    m->KeepLastGood();
    // The refused attempt leaves the earlier copy byte for byte the same.
    EXPECT_EQ(cab::Files::Read(XMLSAVESYSTEM::LastGoodPathFor(InventoryManager::kFileName)), good);
    EXPECT_EQ(log.Find(cab::LogLevel::Warning, "no last good copy kept").size(), 1u);
}

}  // namespace
