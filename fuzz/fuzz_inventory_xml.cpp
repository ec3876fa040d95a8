// The inventory file: any bytes either read as a list of items or are refused with an XmlError.
#include <vector>

#include "FuzzSupport.h"
#include "galley/Item.h"
#include "platform/io/XmlSerializer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::SetUpOnce();
    std::vector<Item> items;
    try {
        cab::XmlSerializer::Deserialize(items, fuzz::Text(data, size), "InventoryItemsDB");
    } catch (const cab::XmlError&) {
        return 0;
    }
    // What was read writes and reads back to the same list.
    std::vector<Item> again;
    cab::XmlSerializer::Deserialize(again, cab::XmlSerializer::Serialize(items), "written");
    if (cab::XmlSerializer::Serialize(again) != cab::XmlSerializer::Serialize(items)) std::abort();
    return 0;
}
