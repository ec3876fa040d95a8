#pragma once
// Saves and loads one object as an XML file in the data folder, in the field-ordered XML shape
// of cab::XmlSerializer. Every failure is thrown to the caller as std::runtime_error naming the
// file and the reason.
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/TypeDesc.h"
#include "platform/io/DataFolder.h"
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

    // Keeps a copy of the file as "<name>.last-good" when it reads whole as a T; false (with the
    // reason in `why`) when it does not, and the last copy is then left as it was.
    template <class T>
    static bool KeepLastGood(const T& obj, std::string_view fileName, std::string* why = nullptr) {
        try {
            std::string text = ReadText(fileName);
            Load(obj, fileName);  // proves it reads
            cab::Files::ReplaceAtomically(LastGoodPathFor(fileName), text);
            return true;
        } catch (const std::exception& e) {
            if (why) *why = e.what();
            return false;
        }
    }
    // Reads the last good copy and puts it back in the file's place. Throws when there is none or it
    // cannot be read.
    template <class T>
    static T RestoreLastGood(const T& /*obj*/, std::string_view fileName) {
        std::filesystem::path copy = LastGoodPathFor(fileName);
        std::string text = ReadPath(copy);
        T result{};
        cab::XmlSerializer::Deserialize(result, text, copy.string());
        cab::Files::ReplaceAtomically(PathFor(fileName), text);
        return result;
    }
    static std::filesystem::path LastGoodPathFor(std::string_view fileName);

    // The data folder, "/", then the file name; names that leave the folder are refused.
    static std::filesystem::path PathFor(std::string_view fileName);
    // Renames a file that cannot be read to a free "<name>.corrupt-<UTC time>" beside it, so a
    // later save cannot overwrite what it held. Returns the new path; throws when it cannot.
    static std::filesystem::path MoveAside(std::string_view fileName);

    // The largest inventory file read.
    static constexpr std::size_t kMaxFileBytes = 16u << 20;

private:
    static void WriteText(std::string_view fileName, const std::string& text);
    static std::string ReadText(std::string_view fileName);
    static std::string ReadPath(const std::filesystem::path& p);
};
