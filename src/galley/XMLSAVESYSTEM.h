#pragma once
// Saves and loads one object as an XML file in the data folder, in the field-ordered XML shape
// of cab::XmlSerializer. Every failure is thrown to the caller as std::runtime_error naming the
// file and the reason.
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/TypeDesc.h"
#include "platform/io/XmlSerializer.h"

class XMLSAVESYSTEM {
public:
    // Replaces the file atomically: a temporary file is written, flushed and renamed over the old
    // one, so a crash leaves the old file or the new one, never half of it.
    template <class T>
    static void Save(const T& obj, std::string_view fileName) {
        WriteText(fileName, cab::XmlSerializer::Serialize(obj));
    }
    // `obj` only names the type; the file must exist and hold that type's shape.
    template <class T>
    static T Load(const T& /*obj*/, std::string_view fileName) {
        T result{};
        cab::XmlSerializer::Deserialize(result, ReadText(fileName), PathFor(fileName).string());
        return result;
    }
    // A file that does not exist is no error.
    static void Delete(std::string_view fileName);

    // The data folder, "/", then the file name; names that leave the folder are refused.
    static std::filesystem::path PathFor(std::string_view fileName);
    // Renames a file that cannot be read to a free "<name>.corrupt-<UTC time>" beside it, so a
    // later save cannot overwrite what it held. Returns the new path; throws when it cannot.
    static std::filesystem::path MoveAside(std::string_view fileName);

private:
    static void WriteText(std::string_view fileName, const std::string& text);
    static std::string ReadText(std::string_view fileName);
};
