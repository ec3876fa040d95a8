#pragma once
// Field-ordered XML for reflected values, in the shape of the common object-serializer format:
//
//   <?xml version="1.0" encoding="utf-8"?>
//   <ArrayOfItem xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"
//   xmlns:xsd="http://www.w3.org/2001/XMLSchema">
//     <Item>
//       <requiredItems>
//         <int>3</int>
//       </requiredItems>
//       <tier>Common</tier>
//       ...
//
// - the root is named after the type: a record by its name, a list "ArrayOf" + element name;
// - a record writes one element per field, bases first, in declared order; an empty string
//   writes no element;
// - list elements are named after their type: int, float, double, boolean, string, the enum's or
//   record's name, "ArrayOf..." for nested lists;
// - enums hold the value name, booleans "true"/"false", floats the shortest text that reads back
//   to the same value;
// - the text starts with a UTF-8 byte-order mark and is indented by two spaces, one element a line.
//
// Reading matches elements by name: a missing element leaves the field as it was, an unknown one
// is skipped, attributes (namespace declarations, xsi:nil) are ignored. Anything else that is
// wrong throws XmlError naming the place (line and element path) and the reason.
// References, assets and events are not serializable and throw XmlError.
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/core/TypeDesc.h"

namespace cab {

class XmlError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class XmlSerializer {
public:
    static std::string Write(const TypeDesc& type, const void* value);
    // `source` names the text in error messages (a file path). `value` is changed only when the
    // whole document read without error.
    static void Read(const TypeDesc& type, void* value, std::string_view text, std::string_view source);

    // The root element name for a type ("ArrayOfItem").
    static std::string RootName(const TypeDesc& type);

    template <class T>
    static std::string Serialize(const T& value) {
        return Write(TypeOf<T>(), &value);
    }
    template <class T>
    static void Deserialize(T& value, std::string_view text, std::string_view source = "XML text") {
        Read(TypeOf<T>(), &value, text, source);
    }
};

}  // namespace cab
