#pragma once
// On each row of the attendant's order panel: which item, ordered by whom.
#include "platform/scene/Component.h"

class ItemToOrder : public cab::Component {
public:
    int ID = 0;       // food id
    int MyOwner = 0;  // CustomerIndex of the ordering passenger

    void SetValue(int owner, int id) {
        MyOwner = owner;
        ID = id;
    }

    CAB_COMPONENT(ItemToOrder, cab::Component) {
        t.Field("ID", &ItemToOrder::ID);
        t.Field("MyOwner", &ItemToOrder::MyOwner);
    }
};
