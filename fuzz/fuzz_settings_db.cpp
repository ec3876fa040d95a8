// The settings database: any bytes in settings.db are opened, read, written and flushed without
// a crash; a file the store cannot use is moved aside and a fresh one started.
#include <fstream>

#include "FuzzSupport.h"
#include "platform/io/SettingsStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto& dir = fuzz::SetUpOnce();
    cab::SettingsStore::Close();
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        std::filesystem::remove_all(entry.path(), ec);
    {
        std::ofstream out(dir / "settings.db", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    cab::SettingsStore::Reopen();
    int coins = cab::SettingsStore::GetInt("Coins", 0);
    cab::SettingsStore::SetInt("Coins", coins / 2);
    if (cab::SettingsStore::GetInt("Coins", -1) != coins / 2) std::abort();
    cab::SettingsStore::DeleteKey("TD");
    cab::SettingsStore::Save();
    cab::SettingsStore::Close();
    return 0;
}
