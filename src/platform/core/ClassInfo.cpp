/*
 * Keeps the name registry of reflected classes and the lookups that walk from a class up through
 * its bases. ClassOf in the header fills a ClassInfo, calling AssignBit before the fields are
 * declared and AddToRegistry once they are. The rest turns text and JSON into values: enum lists,
 * indices, Euler angles and method arguments. Input of the wrong type is reported by throwing
 * ReflectError, whose Pointer gives the place in the document.
 */
#include "platform/core/ClassInfo.h"

#include <atomic>
#include <charconv>
#include <map>
#include <mutex>

#include "platform/core/Debug.h"

namespace cab {

namespace {
// std::less<> lets find take a string_view without building a string. The map is ordered, so All
// returns classes sorted by name.
std::map<std::string, const ClassInfo*, std::less<>>& Registry() {
    static std::map<std::string, const ClassInfo*, std::less<>> r;
    return r;
}
}  // namespace

// The nearest class wins, so a derived field hides a base field of the same name. The result
// points into the fields vector and is valid only while nothing is added to it.
const FieldInfo* ClassInfo::FindField(std::string_view n) const {
    for (const ClassInfo* c = this; c; c = c->base)
        for (const auto& f : c->fields)
            if (f.name == n) return &f;
    return nullptr;
}

const FieldInfo* ClassInfo::FindStaticField(std::string_view n) const {
    for (const ClassInfo* c = this; c; c = c->base)
        for (const auto& f : c->staticFields)
            if (f.name == n) return &f;
    return nullptr;
}

const MethodInfo* ClassInfo::FindMethod(std::string_view n) const {
    for (const ClassInfo* c = this; c; c = c->base)
        for (const auto& m : c->methods)
            if (m.name == n) return &m;
    return nullptr;
}

void ClassInfo::AssignBit() {
    static std::atomic<unsigned> next{0};  // classes may be first used from several threads
    // The 65th class gets bit 0 again, so a set bit in a lineage mask means "maybe" and only a
    // clear one is proof. Relaxed order is enough because only the distinct count matters.
    ownBit = uint64_t{1} << (next.fetch_add(1, std::memory_order_relaxed) % 64);
    lineageMask = ownBit | (base ? base->lineageMask : 0);
}

// A name declared in both base and derived class is visited twice, the derived one last, so its
// value is the one RecordDesc::ToJson keeps.
void ClassInfo::ForEachField(const std::function<void(const FieldInfo&)>& fn) const {
    if (base) base->ForEachField(fn);
    for (const auto& f : fields) fn(f);
}

const ClassInfo* ClassInfo::FindByName(std::string_view n) {
    auto& r = Registry();
    auto it = r.find(n);
    return it == r.end() ? nullptr : it->second;
}

std::vector<const ClassInfo*> ClassInfo::All() {
    std::vector<const ClassInfo*> all;
    for (auto& [n, c] : Registry()) all.push_back(c);
    return all;
}

void ClassInfo::AddToRegistry(const ClassInfo* c) {
    // emplace keeps the first entry: a second class of the same name is logged and FindByName goes
    // on returning the first. Adding the same class again is silent.
    auto [it, inserted] = Registry().emplace(c->name, c);
    if (!inserted && it->second != c) Debug::LogError("two types are registered under the name " + c->name);
}

bool ClassIsA(const ClassInfo& c, const ClassInfo& base) {
    return c.IsA(base);
}
const ClassInfo& ClassOfObject(const Object& o) {
    return o.GetClass();
}

// Segments "a/b" and "c~d" give "/a~1b/c~0d"; no segments give an empty string, which in JSON
// pointer means the whole document.
std::string ReflectError::Pointer() const {
    std::string p;
    for (const auto& s : segments_) {
        p += '/';
        for (char ch : s) {  // JSON pointer escaping
            if (ch == '~')
                p += "~0";
            else if (ch == '/')
                p += "~1";
            else
                p += ch;
        }
    }
    return p;
}

void ThrowTypeError(const Json& j, std::string_view expected) {
    std::string shown = j.dump();
    // 37 bytes plus the dots keep the shown value within 40.
    if (shown.size() > 40) shown = shown.substr(0, 37) + "...";
    throw ReflectError("expected " + std::string(expected) + ", found " + std::string(j.type_name()) + " " +
                       shown);
}

namespace {
// "Red, Green = 4," gives (Red, "") and (Green, "4"); empty items are dropped, so a trailing comma
// adds nothing.
std::vector<std::pair<std::string, std::string>> SplitEnum(std::string_view list) {
    std::vector<std::pair<std::string, std::string>> out;
    auto trim = [](std::string_view s) {
        while (!s.empty() && isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
        while (!s.empty() && isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
        return std::string(s);
    };
    size_t start = 0;
    while (start <= list.size()) {
        size_t comma = list.find(',', start);
        // The last item ends at the list's end, which puts start one past the size and ends the
        // loop.
        if (comma == std::string_view::npos) comma = list.size();
        std::string_view item = list.substr(start, comma - start);
        size_t eq = item.find('=');
        std::string name = trim(item.substr(0, eq));
        std::string value = eq == std::string_view::npos ? "" : trim(item.substr(eq + 1));
        if (!name.empty()) out.emplace_back(name, value);
        start = comma + 1;
    }
    return out;
}
}  // namespace

std::vector<std::string> SplitEnumNames(std::string_view list) {
    std::vector<std::string> names;
    for (auto& [n, v] : SplitEnum(list)) names.push_back(n);
    return names;
}

// "A = 2, B, C = 0x10, D" gives 2, 3, 16, 17. Base 0 accepts hex and octal; a value that is not a
// number, such as another enumerator's name, makes std::stoi throw. Order and count match
// SplitEnumNames, since both use SplitEnum.
std::vector<int> SplitEnumValues(std::string_view list) {
    std::vector<int> values;
    int next = 0;
    for (auto& [n, v] : SplitEnum(list)) {
        if (!v.empty()) next = std::stoi(v, nullptr, 0);
        values.push_back(next++);
    }
    return values;
}

bool ParseIndex(std::string_view key, size_t& out) {
    if (key.empty()) return false;
    auto [p, ec] = std::from_chars(key.data(), key.data() + key.size(), out);
    // The whole key must be digits: "12a", "-1" and a number too large for size_t fail. Use `out`
    // only on true, as "12a" has already set it to 12.
    return ec == std::errc() && p == key.data() + key.size();
}

Json QuaternionDesc::ToJson(const void* p) const {
    // The middle angle comes back within -90..90, so a rotation written as [0, 120, 0] reads as y
    // near 60 with x and z turned by 180: the same rotation in other numbers.
    glm::vec3 e = glm::degrees(glm::eulerAngles(*static_cast<const Quaternion*>(p)));
    return Json::array({e.x, e.y, e.z});
}

void QuaternionDesc::FromJson(void* p, const Json& j, ReadContext*) const {
    if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number())
        ThrowTypeError(j, "Euler angles in degrees [x, y, z]");
    *static_cast<Quaternion*>(p) =
        Quaternion(glm::radians(glm::vec3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>())));
}

MethodArg ParseMethodArg(const MethodInfo& m, const Json& v, ReadContext* ctx) {
    switch (m.arg) {
        case ArgKind::None:
            return std::monostate{};
        case ArgKind::Bool:
            if (!v.is_boolean()) ThrowTypeError(v, "a boolean argument");
            return v.get<bool>();
        case ArgKind::Int: {
            int i = 0;
            if (!JsonToInteger(v, i)) ThrowTypeError(v, "an integer argument");
            return i;
        }
        case ArgKind::Float: {
            if (!v.is_number()) ThrowTypeError(v, "a number argument");
            double d = v.get<double>();
            // Written as a negated <= so that NaN, which fails every comparison, is rejected too.
            // Converting a double beyond float's range would be undefined.
            if (!(std::fabs(d) <= std::numeric_limits<float>::max()))
                ThrowTypeError(v, "a number argument in range");
            return static_cast<float>(d);
        }
        case ArgKind::String:
            if (!v.is_string()) ThrowTypeError(v, "a string argument");
            return v.get<std::string>();
        case ArgKind::Reference: {
            if (v.is_null()) return ObjectId{};
            if (!ctx) throw ReflectError("references cannot be resolved here");
            // Never null here: AddMethod sets argClassOf for each Reference argument.
            const ClassInfo& target = *m.ArgClass();
            Object* o = ctx->ResolveReference(v, target);
            if (o && !o->GetClass().IsA(target))
                throw ReflectError("the argument does not point at a " + target.name);
            // The id is kept instead of the pointer, so MethodArgTraits looks the object up again
            // at each call. An unresolved reference becomes an empty id, as null does.
            return o ? o->GetId() : ObjectId{};
        }
    }
    return std::monostate{};
}

}  // namespace cab
