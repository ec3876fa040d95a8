#pragma once
// Reaching a value inside an object by a dotted path, for the automation protocol:
//   "fillAmount"               a field (or computed property) of the object
//   "PanicImage.fillAmount"    through a reference field into the referenced object
//   "foodToOrder.0.FoodId"     into a list element, then a record's field
// Errors (ReflectError) name the part of the path that is missing.
#include <string>
#include <string_view>

#include "platform/core/ClassInfo.h"
#include "platform/core/Object.h"

namespace cab::app {

class FieldPath {
public:
    // `path` may be empty: every field of the object, in declared order.
    static Json Read(Object& root, std::string_view path);
    static Json Write(Object& root, std::string_view path, const Json& value, ReadContext& ctx);
    // A static field of `cls` and a path below it ("instance.coins").
    static Json ReadStatic(const ClassInfo& cls, std::string_view path);
    static Json WriteStatic(const ClassInfo& cls, std::string_view path, const Json& value, ReadContext& ctx);
    // Every instance field of a class (bases first) read from `self`.
    static Json AllFields(void* self, const ClassInfo& cls);
};

}  // namespace cab::app
