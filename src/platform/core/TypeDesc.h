/*
 * Moves values between untyped memory and JSON, and copies or steps into them, through one virtual
 * interface whose implementation is picked at compile time. TypeOf<T>() tests T against a chain of
 * type traits and returns a static descriptor; list descriptors call TypeOf again for their
 * elements, so nested types are handled by recursion. A ReadContext travels down with a read and a
 * CloneMap with a copy, and both are there for references. Errors travel the other way: a
 * ReflectError thrown deep inside a value gains an index from each enclosing list on its way out.
 */
#pragma once
// Value descriptors: how one C++ type reads from and writes to JSON, copies itself for clones,
// and lets a path step into it ("foodToOrder.0.FoodId"). One descriptor per type, made on first
// use by TypeOf<T>(); the scene loader, the writers and the automation protocol all go through them.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Color.h"
#include "platform/core/Json.h"
#include "platform/core/MathTypes.h"
#include "platform/core/Ref.h"

namespace cab {

class ClassInfo;
class TypeDesc;

// An error in a value, with the place inside it (JSON pointer segments) filled in on the way up.
class ReflectError : public std::runtime_error {
public:
    explicit ReflectError(const std::string& what) : std::runtime_error(what) {}
    // Starts the path at the part that failed, for a thrower that already knows it, as
    // FloatTupleDesc does with its element index.
    ReflectError(std::string segment, const std::string& what) : std::runtime_error(what) {
        segments_.push_back(std::move(segment));
    }
    // Inserts in front because the innermost segment is recorded first and each catcher sits
    // further out. If element 2 of inner list 1 is bad, "2" is stored first and "1" goes before
    // it. The returned reference lets a catch block write throw e.Prepend(...), which throws a
    // copy of the extended error.
    ReflectError& Prepend(std::string segment) {
        segments_.insert(segments_.begin(), std::move(segment));
        return *this;
    }
    // "/fields/OrderExpiryTime/2"; empty when the error is about the value itself.
    std::string Pointer() const;

private:
    std::vector<std::string> segments_;
};

// What reading a value needs from its surroundings: references by object path.
class ReadContext {
public:
    virtual ~ReadContext() = default;
    // `value` is a path string or {"path": P, "component": C}; `target` is the class the field holds
    // (SceneObject's, or a component class). Returns the object or throws ReflectError.
    virtual Object* ResolveReference(const Json& value, const ClassInfo& target) = 0;
};

// Old-to-new object map used while cloning, so references inside a clone point into the clone.
class CloneMap {
public:
    // Adding the same id again replaces the earlier target. The map holds plain pointers and does
    // not keep the objects alive.
    void Add(ObjectId from, Object* to) { map_[Key(from)] = to; }
    // Null means the object was not cloned with the rest; RefDesc::Copy then keeps the original
    // reference.
    Object* Find(ObjectId from) const {
        auto it = map_.find(Key(from));
        return it == map_.end() ? nullptr : it->second;
    }

private:
    // Index in the high half, generation in the low half: index 3 with generation 5 becomes
    // 0x300000005. Ids that share an index but differ in generation therefore get different keys.
    static uint64_t Key(ObjectId id) { return (uint64_t(id.index) << 32) | id.generation; }
    std::unordered_map<uint64_t, Object*> map_;
};

// The kind is coarser than the C++ type: Int covers int, int64_t and uint32_t, and List covers
// both std::vector and std::array.
enum class TypeKind {
    Bool,
    Int,
    Float,
    Double,
    String,
    Enum,
    Vector2,
    Vector3,
    Vector4,
    Color,
    Quaternion,
    List,
    Record,
    Reference,
    Event,
    Asset,
};

// A borrowed pointer into a live value together with the descriptor that can read it. An empty
// Member, false in a condition, means the key led nowhere. It owns nothing, so it must not outlive
// the value, nor a resize of the list it points into.
struct Member {
    void* ptr = nullptr;
    const TypeDesc* type = nullptr;
    explicit operator bool() const { return ptr != nullptr; }
};

// Descriptors hold no value of their own; each call gets the address of one. That address must be
// of exactly the type the descriptor was made for, since the implementations cast the void pointer
// without a check. The defaults below answer "nothing here", so a kind overrides only what applies
// to it.
class TypeDesc {
public:
    TypeDesc(TypeKind k, std::string n) : kind(k), name(std::move(n)) {}
    virtual ~TypeDesc() = default;
    const TypeKind kind;
    const std::string name;

    virtual Json ToJson(const void* p) const = 0;
    // Throws ReflectError. `ctx` may be null where no references can be resolved.
    virtual void FromJson(void* p, const Json& j, ReadContext* ctx) const = 0;
    // Assigns to dst, which must already be a constructed value. With a null `map`, references are
    // copied as they are.
    virtual void Copy(void* dst, const void* src, const CloneMap* map) const = 0;

    // Lists and records: step into an element or field by key; references: into the target.
    virtual Member Child(void*, std::string_view) const { return {}; }
    // Lists: element count, and the element type.
    virtual size_t Size(const void*) const { return 0; }
    virtual const TypeDesc* Element() const { return nullptr; }
    // Records and references: the class.
    virtual const ClassInfo* Class() const { return nullptr; }
    // References: the object pointed at, or nullptr.
    virtual Object* Target(const void*) const { return nullptr; }
    // Enums: value names, in order.
    virtual const std::vector<std::string>* EnumNames() const { return nullptr; }
};

// ---- type traits

template <class T>
struct IsStdVector : std::false_type {};
template <class E, class A>
struct IsStdVector<std::vector<E, A>> : std::true_type {
    using Element = E;
};
template <class T>
struct IsStdArray : std::false_type {};
template <class E, size_t N>
struct IsStdArray<std::array<E, N>> : std::true_type {
    using Element = E;
};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsAssetRef : std::false_type {};
// Inherits its answer from is_base_of, so a shared_ptr to a const type that is not an Asset gives
// false and is not taken for an asset field.
template <class T>
struct IsAssetRef<std::shared_ptr<const T>> : std::is_base_of<Asset, T> {
    using Target = T;
};

// ---- helpers shared by descriptors -------------------------------------------------------------

[[noreturn]] void ThrowTypeError(const Json& j, std::string_view expected);

// An integer (or a number with no fraction) that fits T; false for anything else, out of range included.
template <class T>
bool JsonToInteger(const Json& j, T& out) {
    using Limits = std::numeric_limits<T>;
    // Tested before is_number_integer because that is true for unsigned numbers as well, and a
    // value above the int64_t maximum would not survive being read as signed. For T = int,
    // 2147483648 is one too many and gives false.
    if (j.is_number_unsigned()) {
        uint64_t u = j.get<uint64_t>();
        if (u > static_cast<uint64_t>(Limits::max())) return false;
        out = static_cast<T>(u);
        return true;
    }
    if (j.is_number_integer()) {
        int64_t i = j.get<int64_t>();
        // For uint32_t the minimum is 0, so -1 stops here. The upper test looks only at positive
        // values, since casting a negative one to uint64_t would make it huge and refuse it.
        if (i < static_cast<int64_t>(Limits::min())) return false;
        if (i > 0 && static_cast<uint64_t>(i) > static_cast<uint64_t>(Limits::max())) return false;
        out = static_cast<T>(i);
        return true;
    }
    if (j.is_number_float()) {
        // Bounds as powers of two are exact in a double, so the cast below is always defined.
        double d = j.get<double>();
        // `digits` leaves out the sign bit: 31 for int gives the range -2147483648 up to but not
        // including 2147483648, and 32 for uint32_t gives 0 up to 4294967296.
        double top = std::ldexp(1.0, Limits::digits);
        double bottom = Limits::is_signed ? -top : 0.0;
        // The range test is negated so that NaN, which fails both comparisons, is refused too. 3.0
        // passes as 3; 3.5 differs from its truncation and is refused.
        if (!(d >= bottom && d < top) || d != std::trunc(d)) return false;
        out = static_cast<T>(d);
        return true;
    }
    return false;
}
// Both functions get the same stringized CAB_ENUM list. Their results must match in length and
// order, because EnumDesc pairs names and values by index.
std::vector<std::string> SplitEnumNames(std::string_view list);
std::vector<int> SplitEnumValues(std::string_view list);
// A reference as the protocol shows it: {"path": P, "component": C} or null. Defined with SceneObject.
Json ReferenceToJson(Object* target);
// Steps from a referenced object into its fields ("PanicImage.fillAmount"). Defined with SceneObject.
Member ReferenceChild(Object* target, std::string_view key);
bool ClassIsA(const ClassInfo& c, const ClassInfo& base);
const ClassInfo& ClassOfObject(const Object& o);

template <class T>
const TypeDesc& TypeOf();

// ---- scalars ------------------------------------------------------------------------------------

template <class T>
class ScalarDesc final : public TypeDesc {
public:
    ScalarDesc(TypeKind k, std::string n) : TypeDesc(k, std::move(n)) {}
    Json ToJson(const void* p) const override { return *static_cast<const T*>(p); }
    void FromJson(void* p, const Json& j, ReadContext*) const override {
        T& v = *static_cast<T*>(p);
        if constexpr (std::is_same_v<T, bool>) {
            if (!j.is_boolean()) ThrowTypeError(j, "a boolean");
            v = j.get<bool>();
        } else if constexpr (std::is_integral_v<T>) {
            // Read into a local first, so the field keeps its old value when the number is
            // refused.
            T read{};
            if (!JsonToInteger(j, read)) ThrowTypeError(j, "an integer (in range)");
            v = read;
        } else if constexpr (std::is_floating_point_v<T>) {
            if (!j.is_number()) ThrowTypeError(j, "a number");
            double d = j.get<double>();
            // Checked as a double, before narrowing: 1e39 is a fine double but beyond the largest
            // float, so a float field refuses it. The negated form also catches NaN.
            if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<T>::max())))
                ThrowTypeError(j, "a number in range");
            v = static_cast<T>(d);
        } else {
            if (!j.is_string()) ThrowTypeError(j, "a string");
            v = j.get<std::string>();
        }
    }
    void Copy(void* dst, const void* src, const CloneMap*) const override {
        *static_cast<T*>(dst) = *static_cast<const T*>(src);
    }
};

// ---- enums --------------------------------------------------------------------------------------

// Declares an enum's value names, next to the enum, in the enum's namespace:
//   enum class Category { Food, Drink, Snack };
//   CAB_ENUM(Category, Food, Drink, Snack)
#define CAB_ENUM(E, ...)                                                                   \
    inline const std::vector<std::string>& CabEnumNames(E*) {                              \
        static const std::vector<std::string> names = ::cab::SplitEnumNames(#__VA_ARGS__); \
        return names;                                                                      \
    }                                                                                      \
    inline const std::vector<int>& CabEnumValues(E*) {                                     \
        static const std::vector<int> values = ::cab::SplitEnumValues(#__VA_ARGS__);       \
        return values;                                                                     \
    }                                                                                      \
    inline const char* CabEnumTypeName(E*) {                                               \
        return #E;                                                                         \
    }

template <class E>
class EnumDesc final : public TypeDesc {
public:
    // The null pointer is never followed; its type alone selects the overload. Argument-dependent
    // lookup finds the CAB_ENUM functions through E*, which is why the macro has to stand in the
    // enum's own namespace.
    EnumDesc() : TypeDesc(TypeKind::Enum, CabEnumTypeName(static_cast<E*>(nullptr))) {}
    const std::vector<std::string>* EnumNames() const override { return &Names(); }
    Json ToJson(const void* p) const override {
        int v = static_cast<int>(*static_cast<const E*>(p));
        // Compares by value, not by position, so enums with gaps or explicit numbers work. If two
        // names share a value, the first one listed is written. A value that matches no name comes
        // out as its number.
        for (size_t i = 0; i < Values().size(); ++i)
            if (Values()[i] == v) return Names()[i];
        return v;
    }
    void FromJson(void* p, const Json& j, ReadContext*) const override {
        if (j.is_string()) {
            auto s = j.get<std::string>();
            for (size_t i = 0; i < Names().size(); ++i)
                if (Names()[i] == s) {
                    *static_cast<E*>(p) = static_cast<E>(Values()[i]);
                    return;
                }
            // Lists the accepted names in the message, so that someone editing a scene can correct
            // the spelling from the error alone.
            std::string all;
            for (auto& n : Names()) all += (all.empty() ? "" : ", ") + n;
            throw ReflectError("unknown value \"" + s + "\" of " + name + " (expected one of " + all + ")");
        }
        ThrowTypeError(j, "the name of a " + name + " value");
    }
    void Copy(void* dst, const void* src, const CloneMap*) const override {
        *static_cast<E*>(dst) = *static_cast<const E*>(src);
    }

private:
    static const std::vector<std::string>& Names() { return CabEnumNames(static_cast<E*>(nullptr)); }
    static const std::vector<int>& Values() { return CabEnumValues(static_cast<E*>(nullptr)); }
};

// ---- vectors, colours, rotations -----------------------------------------------------------------

template <class T, int N>
class FloatTupleDesc final : public TypeDesc {
public:
    FloatTupleDesc(TypeKind k, std::string n) : TypeDesc(k, std::move(n)) {}
    Json ToJson(const void* p) const override {
        // Relies on T being laid out as N consecutive floats starting at its address. A type with
        // another member order or padding would need its own descriptor.
        const float* f = reinterpret_cast<const float*>(p);
        Json a = Json::array();
        for (int i = 0; i < N; ++i) a.push_back(f[i]);
        return a;
    }
    void FromJson(void* p, const Json& j, ReadContext*) const override {
        if (!j.is_array() || j.size() != N)
            ThrowTypeError(j, "an array of " + std::to_string(N) + " numbers");
        // Collects the numbers apart from the target, so an error at the last element does not
        // leave the first ones already changed.
        float read[N];
        for (int i = 0; i < N; ++i) {
            // The type test comes first because get<double> throws the JSON library's own
            // exception on a non-number, which the catch blocks for ReflectError would miss. For
            // [0, "x", 2] the error carries segment "1".
            bool ok = j[i].is_number() && std::fabs(j[i].get<double>()) <= std::numeric_limits<float>::max();
            if (!ok) throw ReflectError(std::to_string(i), "expected a number");
            read[i] = static_cast<float>(j[i].get<double>());
        }
        std::copy(read, read + N, reinterpret_cast<float*>(p));  // all or nothing
    }
    void Copy(void* dst, const void* src, const CloneMap*) const override {
        *static_cast<T*>(dst) = *static_cast<const T*>(src);
    }
};

// Rotations are authored as Euler angles in degrees [x, y, z].
class QuaternionDesc final : public TypeDesc {
public:
    QuaternionDesc() : TypeDesc(TypeKind::Quaternion, "Quaternion") {}
    Json ToJson(const void* p) const override;
    void FromJson(void* p, const Json& j, ReadContext*) const override;
    // Assigns the quaternion directly, without a detour through the Euler angles of the JSON form.
    void Copy(void* dst, const void* src, const CloneMap*) const override {
        *static_cast<Quaternion*>(dst) = *static_cast<const Quaternion*>(src);
    }
};

// ---- lists ---------------------------------------------------------------------------------------

bool ParseIndex(std::string_view key, size_t& out);

template <class L, class E>
class ListDesc final : public TypeDesc {
public:
    // Only a std::vector may change its length; a std::array has to be matched element for
    // element.
    static constexpr bool kResizable = IsStdVector<L>::value;
    // Asks for the element's descriptor while naming itself, so that one is built first. A vector
    // of vectors of int is named "List<List<int>>".
    ListDesc() : TypeDesc(TypeKind::List, "List<" + TypeOf<E>().name + ">") {}
    const TypeDesc* Element() const override { return &TypeOf<E>(); }
    size_t Size(const void* p) const override { return static_cast<const L*>(p)->size(); }
    Json ToJson(const void* p) const override {
        Json a = Json::array();
        for (const E& e : *static_cast<const L*>(p)) a.push_back(TypeOf<E>().ToJson(&e));
        return a;
    }
    void FromJson(void* p, const Json& j, ReadContext* ctx) const override {
        if (!j.is_array()) ThrowTypeError(j, "an array");
        L& l = *static_cast<L*>(p);
        if constexpr (kResizable) {
            // Clearing before the resize makes every element start from its default. With resize
            // alone, surviving elements would go into the read with their old contents. Unlike
            // FloatTupleDesc, this writes in place, so a throw at element 2 leaves elements 0 and
            // 1 already read.
            l.clear();
            l.resize(j.size());
        } else if (j.size() != l.size()) {
            ThrowTypeError(j, "an array of " + std::to_string(l.size()) + " elements");
        }
        for (size_t i = 0; i < j.size(); ++i) {
            try {
                TypeOf<E>().FromJson(&l[i], j[i], ctx);
            } catch (ReflectError& e) {
                // Adds this list's index around whatever place the element reported. Only
                // ReflectError is caught, so other exceptions pass through without a place.
                throw e.Prepend(std::to_string(i));
            }
        }
    }
    void Copy(void* dst, const void* src, const CloneMap* map) const override {
        L& d = *static_cast<L*>(dst);
        const L& s = *static_cast<const L*>(src);
        if constexpr (kResizable) {
            // dst and src must be different lists, since clearing one shared list would lose the
            // source. Elements are then copied one by one through their descriptor rather than by
            // vector assignment, so that references inside them pass through `map`.
            d.clear();
            d.resize(s.size());
        }
        for (size_t i = 0; i < s.size(); ++i) TypeOf<E>().Copy(&d[i], &s[i], map);
    }
    Member Child(void* p, std::string_view key) const override {
        size_t i;
        L& l = *static_cast<L*>(p);
        // `i` is set by ParseIndex, so the bound is tested only after a successful parse. A bad or
        // too large index gives an empty Member, not an exception.
        if (!ParseIndex(key, i) || i >= l.size()) return {};
        return {&l[i], &TypeOf<E>()};
    }
};

// ---- references ----------------------------------------------------------------------------------

template <class T>
const ClassInfo& ClassOf();

template <class T>
class RefDesc final : public TypeDesc {
public:
    RefDesc() : TypeDesc(TypeKind::Reference, "Ref<" + std::string(T::StaticTypeName()) + ">") {}
    const ClassInfo* Class() const override { return &ClassOf<T>(); }
    Object* Target(const void* p) const override { return static_cast<const Ref<T>*>(p)->Get(); }
    Json ToJson(const void* p) const override { return ReferenceToJson(Target(p)); }
    void FromJson(void* p, const Json& j, ReadContext* ctx) const override {
        auto& r = *static_cast<Ref<T>*>(p);
        // Null clears the reference without needing a context, so a null `ctx` is an error only
        // for a reference that must be looked up.
        if (j.is_null()) {
            r.Reset();
            return;
        }
        if (!ctx) throw ReflectError("references cannot be resolved here");
        Object* o = ctx->ResolveReference(j, ClassOf<T>());
        // Checks the class again after the lookup, because Ref<T> is built from an id and the id
        // says nothing of the object's type. A null result skips the check and ends as a reference
        // with a default id.
        if (o && !ClassIsA(ClassOfObject(*o), ClassOf<T>()))
            throw ReflectError("the reference does not point at a " + std::string(T::StaticTypeName()));
        r = Ref<T>::FromId(o ? o->GetId() : ObjectId{});
    }
    void Copy(void* dst, const void* src, const CloneMap* map) const override {
        auto& d = *static_cast<Ref<T>*>(dst);
        const auto& s = *static_cast<const Ref<T>*>(src);
        // A target found in the map is inside the cloned group, so the copy points at its new
        // counterpart. Anything else, such as an object outside the group, is still shared with
        // the original.
        Object* mapped = map ? map->Find(s.Id()) : nullptr;
        d = mapped ? Ref<T>::FromId(mapped->GetId()) : s;
    }
    // Continues into the object pointed at, so one path can cross from one object to another. The
    // target may be null here, and is handed on as such.
    Member Child(void* p, std::string_view key) const override { return ReferenceChild(Target(p), key); }
};

// ---- assets --------------------------------------------------------------------------------------

template <class T>
class AssetDesc final : public TypeDesc {
public:
    AssetDesc() : TypeDesc(TypeKind::Asset, std::string(T::StaticTypeName())) {}
    Json ToJson(const void* p) const override {
        const auto& a = *static_cast<const AssetRef<T>*>(p);
        // Only the path is written, never the asset's contents; an empty reference becomes null,
        // which FromJson turns back into an empty one.
        return a ? Json(a->path) : Json(nullptr);
    }
    void FromJson(void* p, const Json& j, ReadContext*) const override {
        auto& a = *static_cast<AssetRef<T>*>(p);
        if (j.is_null()) {
            a.reset();
            return;
        }
        if (!j.is_string()) ThrowTypeError(j, "an asset path");
        std::string error;
        // The loader is chosen by C++ type and returns a general asset pointer. The cast gives
        // null both for a failed load and for an asset of another type, and both are reported
        // below.
        auto loaded =
            std::dynamic_pointer_cast<const T>(LoadAssetByType(typeid(T), j.get<std::string>(), error));
        if (!loaded)
            throw ReflectError("cannot load " + name + " \"" + j.get<std::string>() + "\": " + error);
        // Reached only after a successful load, so a bad path leaves the field with the asset it
        // had.
        a = std::move(loaded);
    }
    // Copies the shared pointer, so a clone uses the same asset object as its original.
    void Copy(void* dst, const void* src, const CloneMap*) const override {
        *static_cast<AssetRef<T>*>(dst) = *static_cast<const AssetRef<T>*>(src);
    }
};

// ---- records (plain structs that declare their fields) ------------------------------------------

template <class T>
class RecordDesc final : public TypeDesc {
public:
    // Takes only the name; ClassOf<T>() is first asked in Class(). Building the descriptor thus
    // does not depend on the record's fields having descriptors yet.
    RecordDesc() : TypeDesc(TypeKind::Record, std::string(T::StaticTypeName())) {}
    const ClassInfo* Class() const override { return &ClassOf<T>(); }
    Json ToJson(const void* p) const override;
    void FromJson(void* p, const Json& j, ReadContext* ctx) const override;
    void Copy(void* dst, const void* src, const CloneMap* map) const override;
    Member Child(void* p, std::string_view key) const override;
};

// ---- choosing a descriptor ------------------------------------------------------------------------

// Types with descriptors of their own (BoundEvent) specialise this.
template <class T>
struct CustomTypeDesc {
    // A specialisation sets this to true and supplies a static Get() that returns the descriptor.
    static constexpr bool kHas = false;
};

// Each branch keeps its descriptor in a function-local static, made once on the first call, so a
// type's descriptor has one address for the whole run. T must be the plain field type: const int,
// for example, matches none of the scalar branches.
template <class T>
const TypeDesc& TypeOf() {
    if constexpr (CustomTypeDesc<T>::kHas) {
        // Asked first, so a specialisation wins even for a type that a later branch would accept.
        return CustomTypeDesc<T>::Get();
    } else if constexpr (std::is_same_v<T, bool>) {
        static const ScalarDesc<bool> d(TypeKind::Bool, "bool");
        return d;
    } else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, int64_t> ||
                         std::is_same_v<T, uint32_t>) {
        // The three integer types share kind and name but get separate descriptors, because the
        // accepted range depends on T.
        static const ScalarDesc<T> d(TypeKind::Int, "int");
        return d;
    } else if constexpr (std::is_same_v<T, float>) {
        static const ScalarDesc<float> d(TypeKind::Float, "float");
        return d;
    } else if constexpr (std::is_same_v<T, double>) {
        static const ScalarDesc<double> d(TypeKind::Double, "double");
        return d;
    } else if constexpr (std::is_same_v<T, std::string>) {
        static const ScalarDesc<std::string> d(TypeKind::String, "string");
        return d;
    } else if constexpr (std::is_enum_v<T>) {
        static const EnumDesc<T> d;
        return d;
    } else if constexpr (std::is_same_v<T, Vector2>) {
        static const FloatTupleDesc<Vector2, 2> d(TypeKind::Vector2, "Vector2");
        return d;
    } else if constexpr (std::is_same_v<T, Vector3>) {
        static const FloatTupleDesc<Vector3, 3> d(TypeKind::Vector3, "Vector3");
        return d;
    } else if constexpr (std::is_same_v<T, Vector4>) {
        static const FloatTupleDesc<Vector4, 4> d(TypeKind::Vector4, "Vector4");
        return d;
    } else if constexpr (std::is_same_v<T, Color>) {
        // Four floats like Vector4, but with its own kind and name, so that callers can tell a
        // colour from a plain vector.
        static const FloatTupleDesc<Color, 4> d(TypeKind::Color, "Color");
        return d;
    } else if constexpr (std::is_same_v<T, Quaternion>) {
        static const QuaternionDesc d;
        return d;
    } else if constexpr (IsStdVector<T>::value) {
        static const ListDesc<T, typename IsStdVector<T>::Element> d;
        return d;
    } else if constexpr (IsStdArray<T>::value) {
        static const ListDesc<T, typename IsStdArray<T>::Element> d;
        return d;
    } else if constexpr (IsRef<T>::value) {
        static const RefDesc<typename IsRef<T>::Target> d;
        return d;
    } else if constexpr (IsAssetRef<T>::value) {
        static const AssetDesc<typename IsAssetRef<T>::Target> d;
        return d;
    } else {
        // Everything left over is taken for a record. The check turns an unsupported field type
        // into one readable message at compile time.
        static_assert(
            requires { T::Reflect; }, "this field type has no descriptor; declare it with CAB_RECORD");
        static const RecordDesc<T> d;
        return d;
    }
}

}  // namespace cab
