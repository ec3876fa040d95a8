// The reflection registry: fields, properties, enums, records, methods and error places.
#include "platform/core/ClassInfo.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/World.h"

namespace cab {
namespace {

enum class Mood { Calm, Annoyed = 5, Furious };
// Repeats the enumerators with their values, and these names are what JSON uses. Furious follows
// Annoyed = 5 and so is 6.
CAB_ENUM(Mood, Calm, Annoyed = 5, Furious)

struct FoodOrder {
    std::string FoodId;
    // This default is what a list element gets when its JSON leaves the amount out.
    int amount = 1;
    CAB_RECORD(FoodOrder) {
        t.Field("FoodId", &FoodOrder::FoodId);
        t.Field("amount", &FoodOrder::amount);
    }
};

// A record with one field of each shape the registry has to handle: text, enum, list of records,
// fixed-size array, vector and unsigned number. The order of registration is the order in which
// the fields are listed and written.
struct Passenger {
    std::string name;
    Mood mood = Mood::Calm;
    std::vector<FoodOrder> foodToOrder;
    std::array<float, 2> patienceRange{0, 0};
    Vector3 seat{0, 0, 0};
    uint32_t row = 0;
    CAB_RECORD(Passenger) {
        t.Field("name", &Passenger::name);
        t.Field("mood", &Passenger::mood);
        t.Field("foodToOrder", &Passenger::foodToOrder);
        t.Field("patienceRange", &Passenger::patienceRange);
        t.Field("seat", &Passenger::seat);
        t.Field("row", &Passenger::row);
    }
};

// Does not override Update, so its lifecycle flags must lack the update bit that the derived
// Purser has.
class CrewMember : public Component {
public:
    int rank = 0;
    std::string badge;
    CAB_COMPONENT(CrewMember, Component) {
        t.Field("rank", &CrewMember::rank);
        t.Field("badge", &CrewMember::badge);
    }
};

// Offers one method for each kind of argument: none, bool, int, float, string, object and
// component. Served also has a result, so both void and value-returning methods are covered.
class Purser : public CrewMember {
public:
    static inline int onDuty = 0;
    float patience = 10;
    Mood mood = Mood::Calm;
    int served = 0;

    // Empty on purpose: overriding it is enough to set kHasUpdate for the class.
    void Update() override {}
    void Serve() { ++served; }
    int Served() const { return served; }
    void Flag(bool) {}
    void Add(int n) { served += n; }
    void Wait(float) {}
    void Say(std::string) {}
    void Look(SceneObject*) {}
    void Help(Purser*) {}  // its own class: must not recurse while the class is built

    CAB_COMPONENT(Purser, CrewMember) {
        t.Field("patience", &Purser::patience);
        t.Field("mood", &Purser::mood);
        // Registered apart from the instance fields, so it is found by FindStaticField and does
        // not appear when the fields are listed.
        t.StaticField("onDuty", &Purser::onDuty);
        t.Method("Serve", &Purser::Serve);
        t.Method("Served", &Purser::Served);
        t.Method("Flag", &Purser::Flag);
        t.Method("Add", &Purser::Add);
        t.Method("Wait", &Purser::Wait);
        t.Method("Say", &Purser::Say);
        t.Method("Look", &Purser::Look);
        t.Method("Help", &Purser::Help);
    }
};

// References by object path, as a scene file names them.
class PathContext : public ReadContext {
public:
    // Throws for a value that is not a string and for a path without an object. An object that
    // lacks the wanted component gives whatever GetComponent returns, which ParseMethodArg turns
    // into an empty id instead of an error.
    Object* ResolveReference(const Json& value, const ClassInfo& target) override {
        if (!value.is_string()) throw ReflectError("expected an object path");
        SceneObject* o = World::Current().Find(value.get<std::string>());
        if (!o) throw ReflectError("no object at \"" + value.get<std::string>() + "\"");
        if (target.isComponent) return o->GetComponent(target);
        return o;
    }
};

// Walks the fields in the registry's own order, base classes first, which is the order the test
// compares.
std::vector<std::string> FieldNames(const ClassInfo& c) {
    std::vector<std::string> names;
    c.ForEachField([&](const FieldInfo& f) { names.push_back(f.name); });
    return names;
}

TEST(ReflectionTest, FieldsComeInDeclaredOrderWithBaseFieldsFirst) {
    EXPECT_EQ(FieldNames(ClassOf<Purser>()),
              (std::vector<std::string>{"enabled", "rank", "badge", "patience", "mood"}));
    EXPECT_EQ(FieldNames(ClassOf<Passenger>()),
              (std::vector<std::string>{"name", "mood", "foodToOrder", "patienceRange", "seat", "row"}));
    EXPECT_EQ(ClassInfo::FindByName("Purser"), &ClassOf<Purser>());
    EXPECT_EQ(ClassInfo::FindByName("NoSuchType"), nullptr);
    EXPECT_TRUE(ClassOf<Purser>().IsA(ClassOf<Component>()));
    EXPECT_FALSE(ClassOf<CrewMember>().IsA(ClassOf<Purser>()));
    // The flag comes from the override in Purser itself; the check on CrewMember shows that it
    // does not leak to the base.
    EXPECT_TRUE(ClassOf<Purser>().lifecycleFlags & kHasUpdate);
    EXPECT_FALSE(ClassOf<CrewMember>().lifecycleFlags & kHasUpdate);
    EXPECT_NE(ClassOf<Purser>().FindField("rank"), nullptr) << "base fields are found from the derived class";

    const FieldInfo* duty = ClassOf<Purser>().FindStaticField("onDuty");
    ASSERT_NE(duty, nullptr);
    // A static field has no owning object, so it is written through its type and fixed address. An
    // int holds no references, so no context is needed.
    duty->type->FromJson(duty->address, 4, nullptr);
    EXPECT_EQ(Purser::onDuty, 4);
}

TEST(ReflectionTest, RecordWithANestedListReadsWritesAndStepsInByPath) {
    Json in = Json::parse(R"({"name": "Mrs Reyes", "mood": "Annoyed",
        "foodToOrder": [{"FoodId": "tea", "amount": 2}, {"FoodId": "cake", "amount": 1}],
        "patienceRange": [3, 9.5], "seat": [1, 2, 3], "row": 14})");
    Passenger p;
    TypeOf<Passenger>().FromJson(&p, in, nullptr);
    EXPECT_EQ(p.name, "Mrs Reyes");
    EXPECT_EQ(p.mood, Mood::Annoyed);
    ASSERT_EQ(p.foodToOrder.size(), 2u);
    EXPECT_EQ(p.foodToOrder[1].FoodId, "cake");
    EXPECT_EQ(p.patienceRange[1], 9.5f);
    EXPECT_EQ(p.seat, Vector3(1, 2, 3));
    // The round trip must give back an equal document, which also shows that no field was dropped
    // or added.
    EXPECT_EQ(TypeOf<Passenger>().ToJson(&p), in) << "same fields, same order";

    // Each step returns a type with a pointer into the live record, so a path such as foodToOrder,
    // 1, FoodId can be followed without copying. The pointers stop being usable once the list is
    // replaced further down.
    Member list = TypeOf<Passenger>().Child(&p, "foodToOrder");
    ASSERT_TRUE(list);
    EXPECT_EQ(list.type->Size(list.ptr), 2u);
    Member second = list.type->Child(list.ptr, "1");
    ASSERT_TRUE(second);
    Member id = second.type->Child(second.ptr, "FoodId");
    ASSERT_TRUE(id);
    EXPECT_EQ(*static_cast<std::string*>(id.ptr), "cake");
    // The list has two elements, so index 2 is past the end. A sign or trailing letters make the
    // key no index at all, and the result is an empty Member, not an exception.
    EXPECT_FALSE(list.type->Child(list.ptr, "2"));
    EXPECT_FALSE(list.type->Child(list.ptr, "-1"));
    EXPECT_FALSE(list.type->Child(list.ptr, "1x"));
    EXPECT_FALSE(second.type->Child(second.ptr, "nope"));

    // A shorter list replaces the old one whole.
    TypeOf<Passenger>().FromJson(&p, Json::parse(R"({"foodToOrder": [{"FoodId": "water"}]})"), nullptr);
    ASSERT_EQ(p.foodToOrder.size(), 1u);
    // The old first element had amount 2. Reading 1 here shows that the new element starts from
    // the record's defaults instead of keeping old values.
    EXPECT_EQ(p.foodToOrder[0].amount, 1);
}

TEST(ReflectionTest, EnumsAreWrittenAndReadByName) {
    const TypeDesc& d = TypeOf<Mood>();
    EXPECT_EQ(d.kind, TypeKind::Enum);
    ASSERT_NE(d.EnumNames(), nullptr);
    EXPECT_EQ(*d.EnumNames(), (std::vector<std::string>{"Calm", "Annoyed", "Furious"}));
    Mood m = Mood::Furious;
    EXPECT_EQ(d.ToJson(&m), "Furious");
    EXPECT_EQ(static_cast<int>(m), 6);
    d.FromJson(&m, "Annoyed", nullptr);
    EXPECT_EQ(m, Mood::Annoyed);
    try {
        // The rejection must list the valid names, so that whoever wrote the scene file can see
        // what to put there.
        d.FromJson(&m, "Angry", nullptr);
        ADD_FAILURE() << "an unknown name was accepted";
    } catch (const ReflectError& e) {
        EXPECT_NE(std::string(e.what()).find("Calm, Annoyed, Furious"), std::string::npos) << e.what();
    }
    EXPECT_THROW(d.FromJson(&m, 5, nullptr), ReflectError) << "numbers are not names";
    // Neither failed read touched the value: it is still what the last good read left.
    EXPECT_EQ(m, Mood::Annoyed);
}

TEST(ReflectionTest, PropertiesReadAndWriteThroughTheirAccessors) {
    World world;
    SceneObject* cabin = world.CreateObject("Cabin");
    cabin->transform().localPosition = {10, 0, 0};
    SceneObject* seat = world.CreateObject("Seat", &cabin->transform());
    seat->transform().localPosition = {1, 2, 3};
    // Held as Object*, the form in which reflection is handed its targets elsewhere in these tests
    // too.
    Object* self = &seat->transform();
    const FieldInfo* position = ClassOf<Transform>().FindField("position");
    ASSERT_NE(position, nullptr);
    EXPECT_TRUE(position->IsProperty());
    // The parent sits at x = 10 and the seat at local x = 1, so the property reads 11 in world
    // space.
    EXPECT_EQ(position->Read(self), Json::parse("[11.0, 2.0, 3.0]")) << "world space";
    // Writing world zero goes back through the parent: 0 - 10 gives local x = -10.
    position->Write(self, Json::parse("[0, 0, 0]"), nullptr);
    EXPECT_EQ(seat->transform().localPosition, Vector3(-10, 0, 0));
    EXPECT_THROW(position->Write(self, Json::parse("[0, 0]"), nullptr), ReflectError);

    const FieldInfo* active = ClassOf<SceneObject>().FindField("activeSelf");
    ASSERT_NE(active, nullptr);
    active->Write(static_cast<Object*>(seat), false, nullptr);
    EXPECT_FALSE(seat->activeSelf());
    const FieldInfo* inHierarchy = ClassOf<SceneObject>().FindField("activeInHierarchy");
    // Whether an object is active in the hierarchy also depends on its parents, so the property
    // can be read but a write throws.
    EXPECT_THROW(inHierarchy->Write(static_cast<Object*>(seat), true, nullptr), ReflectError) << "read-only";

    auto* purser = cabin->AddComponent<Purser>();
    const FieldInfo* enabled = ClassOf<Purser>().FindField("enabled");
    // The accessor must act on the component itself, so both IsEnabled and a second read through
    // reflection have to agree.
    enabled->Write(static_cast<Object*>(purser), false, nullptr);
    EXPECT_FALSE(purser->IsEnabled());
    EXPECT_EQ(enabled->Read(static_cast<Object*>(purser)), false);
    const FieldInfo* patience = ClassOf<Purser>().FindField("patience");
    patience->Write(static_cast<Object*>(purser), 2.5, nullptr);
    EXPECT_EQ(purser->patience, 2.5f);
}

TEST(ReflectionTest, MethodsAreCalledByNameWithTheirArgument) {
    World world;
    auto* purser = world.CreateObject("Purser")->AddComponent<Purser>();
    const ClassInfo& c = ClassOf<Purser>();
    c.FindMethod("Serve")->invoke(purser, {});
    c.FindMethod("Add")->invoke(purser, 4);
    // Serve adds 1 and Add adds 4, so Served returns 5 through the generic call.
    EXPECT_EQ(c.FindMethod("Served")->invoke(purser, {}), 5);
    EXPECT_EQ(c.FindMethod("Served")->result, &TypeOf<int>());
    // A null result type marks a method that returns nothing.
    EXPECT_EQ(c.FindMethod("Serve")->result, nullptr);
    // The argument class is what tells the reference lookup which type to search for.
    EXPECT_EQ(c.FindMethod("Look")->ArgClass(), &ClassOf<SceneObject>());
    EXPECT_EQ(c.FindMethod("Help")->ArgClass(), &ClassOf<Purser>());
    EXPECT_EQ(c.FindMethod("serve"), nullptr) << "names are exact";
}

TEST(ReflectionTest, ParseMethodArgAcceptsExactlyWhatTheMethodTakes) {
    World world;
    SceneObject* galley = world.CreateObject("Galley");
    galley->AddComponent<Purser>();
    world.CreateObject("Window");
    PathContext ctx;
    struct Case {
        const char* method;
        const char* json;
        // Objects travel as an ObjectId, not a pointer, and a method without an argument takes the
        // monostate.
        MethodArg expected;  // ignored when `error` is set
        const char* error = nullptr;
    };
    // Values must fit the parameter without loss or guessing. 3.0 is a whole number and passes for
    // int, 3.5 does not, and 2147483648 is one past the largest 32-bit int. 1e300 is a valid
    // double but too big for float. Text is never turned into a number or a boolean, nor a number
    // into text. A null is accepted for an object and means none, but it is refused for a float.
    const Case cases[] = {
        {"Serve", "null", std::monostate{}},
        {"Flag", "true", true},
        {"Flag", "false", false},
        {"Flag", "1", {}, "boolean"},
        {"Flag", "\"true\"", {}, "boolean"},
        {"Add", "3", 3},
        {"Add", "-2147483648", INT32_MIN},
        {"Add", "3.0", 3},
        {"Add", "3.5", {}, "integer"},
        {"Add", "\"3\"", {}, "integer"},
        {"Add", "true", {}, "integer"},
        {"Add", "2147483648", {}, "integer"},
        {"Add", "1e12", {}, "integer"},
        {"Add", "-1e300", {}, "integer"},
        {"Wait", "2.5", 2.5f},
        {"Wait", "2", 2.0f},
        {"Wait", "\"2\"", {}, "number"},
        {"Wait", "null", {}, "number"},
        {"Wait", "1e300", {}, "number"},
        {"Say", "\"hello\"", std::string("hello")},
        {"Say", "5", {}, "string"},
        {"Look", "null", ObjectId{}},
        {"Look", "\"Window\"", world.Find("Window")->GetId()},
        {"Look", "\"Nowhere\"", {}, "no object"},
        {"Look", "7", {}, "path"},
        {"Help", "\"Galley\"", galley->GetComponent<Purser>()->GetId()},
        {"Help", "\"Window\"", ObjectId{}},  // no Purser there: the context says none
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.method) + " " + k.json);
        const MethodInfo* m = ClassOf<Purser>().FindMethod(k.method);
        ASSERT_NE(m, nullptr);
        if (k.error) {
            try {
                ParseMethodArg(*m, Json::parse(k.json), &ctx);
                // Reached only if the parse did not throw, which for an error case is itself the
                // failure.
                ADD_FAILURE() << "accepted";
            } catch (const ReflectError& e) {
                EXPECT_NE(std::string(e.what()).find(k.error), std::string::npos) << e.what();
            }
        } else {
            // Comparing variants checks the kind held as well as the value, so "2" for Wait has to
            // arrive as a float and not as an int.
            EXPECT_EQ(ParseMethodArg(*m, Json::parse(k.json), &ctx), k.expected);
        }
    }
    // The name is that of an existing object, so the missing context is the reason for the error.
    EXPECT_THROW(ParseMethodArg(*ClassOf<Purser>().FindMethod("Look"), "Window", nullptr), ReflectError)
        << "no context, no references";
}

TEST(ReflectionTest, ErrorsNameThePlaceAsAPointer) {
    struct Case {
        const char* json;
        const char* pointer;
        const char* message;
    };
    // The place is a JSON Pointer built from field names and list indexes. A wrong array length is
    // reported at the array, a wrong element at its index, and a wrong root as the empty pointer.
    // Inside a key, "~" is written as "~0" and "/" as "~1", so "a/b~c" appears as "/a~1b~0c".
    const Case cases[] = {
        {R"({"foodToOrder": [{"FoodId": "tea"}, {"FoodId": 5}]})", "/foodToOrder/1/FoodId",
         "expected a string"},
        {R"({"foodToOrder": [{"FoodId": "tea", "amount": 1.5}]})", "/foodToOrder/0/amount", "integer"},
        {R"({"foodToOrder": [{"FoodID": "tea"}]})", "/foodToOrder/0/FoodID", "unknown field"},
        {R"({"foodToOrder": {}})", "/foodToOrder", "array"},
        {R"({"foodToOrder": [{"amount": 99999999999}]})", "/foodToOrder/0/amount", "integer"},
        {R"({"patienceRange": [1]})", "/patienceRange", "2 elements"},
        {R"({"patienceRange": [1, "x"]})", "/patienceRange/1", "number"},
        {R"({"seat": [1, 2, null]})", "/seat/2", "number"},
        {R"({"mood": "Angry"})", "/mood", "Calm, Annoyed, Furious"},
        {R"({"row": -1})", "/row", "integer"},
        {R"({"a/b~c": 1})", "/a~1b~0c", "unknown field"},
        {R"([1, 2])", "", "an object"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.json);
        // A new record for each case, so values read before one error cannot affect the next.
        Passenger p;
        p.name = "kept";
        try {
            TypeOf<Passenger>().FromJson(&p, Json::parse(k.json), nullptr);
            ADD_FAILURE() << "accepted";
        } catch (const ReflectError& e) {
            // The pointer is compared exactly, the message only by a fragment, so its wording can
            // change around that part.
            EXPECT_EQ(e.Pointer(), k.pointer);
            EXPECT_NE(std::string(e.what()).find(k.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace cab
