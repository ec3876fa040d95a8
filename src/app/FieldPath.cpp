/*
 * Resolves a dotted path to a single place in an object graph, then reads or writes that place
 * through its type description. The path is split at its dots, and two mutually recursive walkers
 * follow it: WalkHolder looks a name up in a class, and WalkValue steps through the reference,
 * record or list found there. Both end in a Spot, which hides whether the target is a field or a
 * list element. A path that cannot be followed throws before anything is written.
 */
#include "app/FieldPath.h"

#include <vector>

namespace cab::app {

namespace {

// Returns at least one part, so callers may use parts[0] unchecked. Empty parts are kept: "a."
// gives "a" and "", and WalkHolder then rejects the empty one instead of ignoring the stray dot.
std::vector<std::string> Split(std::string_view path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t dot = path.find('.', start);
        if (dot == std::string_view::npos) dot = path.size();
        parts.emplace_back(path.substr(start, dot - start));
        start = dot + 1;
    }
    return parts;
}

std::string Joined(const std::vector<std::string>& parts, size_t count) {
    std::string s;
    for (size_t i = 0; i < count && i < parts.size(); ++i) s += (i ? "." : "") + parts[i];
    return s;
}

// Where a path ends: a field of an object or record, or a list element.
struct Spot {
    // Stays null for a static field, which has no object to belong to.
    void* self = nullptr;  // the object (as Object*) or record holding `field`
    const FieldInfo* field = nullptr;
    void* ptr = nullptr;  // a list element (field == nullptr)
    const TypeDesc* type = nullptr;

    Json Read() const { return field ? field->Read(self) : type->ToJson(ptr); }
    void Write(const Json& v, ReadContext& ctx) const {
        if (field)
            field->Write(self, v, &ctx);
        else
            type->FromJson(ptr, v, &ctx);
    }
};

// Walks `parts[from..]` starting at the value (ptr, type); `parts[0..from)` are already walked.
Spot WalkValue(void* ptr, const TypeDesc* type, const std::vector<std::string>& parts, size_t from);

// Walks `parts[from..]` starting at a field holder (an object or a record).
Spot WalkHolder(void* self, const ClassInfo& cls, const std::vector<std::string>& parts, size_t from) {
    // Needs from < parts.size(); the callers descend only after checking that a part is left.
    const std::string& key = parts[from];
    if (key.empty())
        throw ReflectError("empty part in the field path \"" + Joined(parts, parts.size()) + "\"");
    const FieldInfo* f = cls.FindField(key);
    if (!f) {
        std::string where = from == 0 ? cls.name : "\"" + Joined(parts, from) + "\" (" + cls.name + ")";
        throw ReflectError(where + " has no field \"" + key + "\"");
    }
    // Tested before the property check, so a computed property may end a path but not lie in the
    // middle, where an address would be needed to go on.
    if (from + 1 == parts.size()) return Spot{self, f, nullptr, nullptr};
    if (f->IsProperty())
        throw ReflectError("\"" + Joined(parts, from + 1) + "\" is computed; its parts cannot be reached");
    return WalkValue(f->Address(self), f->type, parts, from + 1);
}

Spot WalkValue(void* ptr, const TypeDesc* type, const std::vector<std::string>& parts, size_t from) {
    const std::string shown = Joined(parts, from);
    switch (type->kind) {
        case TypeKind::Reference: {
            // Following a reference uses up no part: in "PanicImage.fillAmount" the walk arrives
            // with from = 1 and looks up "fillAmount" in the target's own class. Records pass from
            // on unchanged in the same way.
            Object* target = type->Target(ptr);
            if (!target) throw ReflectError("\"" + shown + "\" is null");
            return WalkHolder(static_cast<void*>(target), target->GetClass(), parts, from);
        }
        case TypeKind::Record:
            return WalkHolder(ptr, *type->Class(), parts, from);
        case TypeKind::List: {
            const std::string& key = parts[from];
            // An empty Member can mean a key that is no number or a number beyond the end;
            // ParseIndex below only decides which message is thrown.
            Member m = type->Child(ptr, key);
            if (!m) {
                size_t index;
                if (!ParseIndex(key, index))
                    throw ReflectError("\"" + shown + "\" is a list; \"" + key + "\" is not an index");
                throw ReflectError("index " + key + " is out of range: \"" + shown + "\" has " +
                                   std::to_string(type->Size(ptr)) + " elements");
            }
            if (from + 1 == parts.size()) return Spot{nullptr, nullptr, m.ptr, m.type};
            return WalkValue(m.ptr, m.type, parts, from + 1);
        }
        default:
            throw ReflectError("\"" + shown + "\" is a " + type->name + "; it has no part \"" + parts[from] +
                               "\"");
    }
}

Spot Find(Object& root, std::string_view path) {
    auto parts = Split(path);
    return WalkHolder(static_cast<void*>(&root), root.GetClass(), parts, 0);
}

Spot FindStatic(const ClassInfo& cls, std::string_view path) {
    auto parts = Split(path);
    const FieldInfo* f = cls.FindStaticField(parts[0]);
    if (!f) throw ReflectError(cls.name + " has no static field \"" + parts[0] + "\"");
    if (parts.size() == 1) return Spot{nullptr, f, nullptr, nullptr};
    return WalkValue(f->Address(nullptr), f->type, parts, 1);
}

}  // namespace

Json FieldPath::AllFields(void* self, const ClassInfo& cls) {
    Json all = Json::object();
    cls.ForEachField([&](const FieldInfo& f) { all[f.name] = f.Read(self); });
    return all;
}

Json FieldPath::Read(Object& root, std::string_view path) {
    // Has to come before Find, since splitting an empty path yields one empty part, which
    // WalkHolder refuses.
    if (path.empty()) return AllFields(static_cast<void*>(&root), root.GetClass());
    return Find(root, path).Read();
}

Json FieldPath::Write(Object& root, std::string_view path, const Json& value, ReadContext& ctx) {
    Spot s = Find(root, path);
    s.Write(value, ctx);
    // Read back through the same Spot, so the caller sees what the place holds now, which may
    // differ from the value sent.
    return s.Read();
}

Json FieldPath::ReadStatic(const ClassInfo& cls, std::string_view path) {
    return FindStatic(cls, path).Read();
}

Json FieldPath::WriteStatic(const ClassInfo& cls, std::string_view path, const Json& value,
                            ReadContext& ctx) {
    Spot s = FindStatic(cls, path);
    s.Write(value, ctx);
    return s.Read();
}

}  // namespace cab::app
