#include "platform/scene/DataAsset.h"

#include <deque>

namespace cab {

namespace {
// A deque keeps the entries in place, so the pointers Find returns stay valid as types are added.
std::deque<DataAssetType>& Types() {
    static std::deque<DataAssetType> types;
    return types;
}
}  // namespace

void AddDataAssetType(DataAssetType type) {
    if (FindDataAssetType(*type.type)) return;
    Types().push_back(std::move(type));
}

const DataAssetType* FindDataAssetType(std::string_view name) {
    for (auto& t : Types())
        if (t.name == name) return &t;
    return nullptr;
}

const DataAssetType* FindDataAssetType(const std::type_info& type) {
    for (auto& t : Types())
        if (*t.type == type) return &t;
    return nullptr;
}

}  // namespace cab
