/*
 * Registers an item's ID and its two sprites by field name.
 */
#include "galley/UIItem.h"

#include "platform/render/Sprite.h"

void UIItem::Reflect(cab::TypeBuilder<UIItem>& t) {
    t.Field("ID", &UIItem::ID);
    t.Field("Icon", &UIItem::Icon);
    t.Field("infoImage", &UIItem::infoImage);
}
