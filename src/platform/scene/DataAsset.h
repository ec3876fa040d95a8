#pragma once
// Read-only records authored as content: content/data/NAME.json holds
//     {"type": "ItemDatabase", "fields": {...}}
// and loads as the registered class of that name, its fields read by reflection (asset fields load
// through Resources; references to scene objects are refused, since a data asset outlives scenes).
//
//   class ItemDatabase : public cab::DataAsset {
//   public:
//       std::vector<Item> items;
//       CAB_RECORD(ItemDatabase) { t.Field("items", &ItemDatabase::items); }
//   };
//   cab::RegisterDataAsset<ItemDatabase>();   // in the library's registration function
//
// Any Asset subclass declared with CAB_RECORD can be registered; DataAsset is the usual base.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "platform/core/Asset.h"
#include "platform/core/ClassInfo.h"
#include "platform/core/TypeDesc.h"

namespace cab {

class DataAsset : public Asset {};

struct DataAssetType {
    std::string name;
    const std::type_info* type = nullptr;
    // A new instance with `fields` read into it; throws ReflectError.
    std::function<std::shared_ptr<Asset>(const Json& fields, ReadContext* ctx)> read;
    // Whether an asset is of this class (or derived from it).
    std::function<bool(const Asset&)> accepts;
};

void AddDataAssetType(DataAssetType type);
const DataAssetType* FindDataAssetType(std::string_view name);
const DataAssetType* FindDataAssetType(const std::type_info& type);

template <class T>
void RegisterDataAsset() {
    static_assert(std::is_base_of_v<Asset, T>,
                  "a data asset derives from cab::Asset (usually cab::DataAsset)");
    Register<T>();
    if (FindDataAssetType(typeid(T))) return;
    DataAssetType d;
    d.name = std::string(T::StaticTypeName());
    d.type = &typeid(T);
    d.read = [](const Json& fields, ReadContext* ctx) -> std::shared_ptr<Asset> {
        auto a = std::make_shared<T>();
        TypeOf<T>().FromJson(a.get(), fields, ctx);
        return a;
    };
    d.accepts = [](const Asset& a) { return dynamic_cast<const T*>(&a) != nullptr; };
    AddDataAssetType(std::move(d));
}

}  // namespace cab
