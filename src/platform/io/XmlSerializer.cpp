/*
 * Turns values described by reflection into indented XML text and back, driven by TypeDesc and
 * ClassInfo instead of code per type. Writing walks the description and the memory together,
 * builds a pugixml tree and saves it to a string at the end. Reading parses the text and walks the
 * tree twice: Reader::Value checks every element it recognises and throws at the first error, then
 * Reader::Apply stores into the caller's object. Both directions take root and list entry names
 * from ElementName, so changing a name there changes which existing documents can be read. Errors
 * carry the source name and, where known, a line and a path of field names and list indexes.
 */
#include "platform/io/XmlSerializer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <sstream>

#include <pugixml.hpp>

#include "platform/core/Abbreviate.h"
#include "platform/core/ClassInfo.h"

namespace cab {

namespace {

// Written only as declarations on the root. Reading looks for the literal attribute name xsi:nil
// and does not resolve namespaces.
constexpr const char* kXsi = "http://www.w3.org/2001/XMLSchema-instance";
constexpr const char* kXsd = "http://www.w3.org/2001/XMLSchema";

// Names the root and list entries; a record's fields use their own names instead. List names nest
// by plain joining: a list of lists of ints is "ArrayOfArrayOfint".
std::string ElementName(const TypeDesc& type) {
    switch (type.kind) {
        case TypeKind::Bool:
            return "boolean";
        case TypeKind::Int:
            return "int";
        case TypeKind::Float:
            return "float";
        case TypeKind::Double:
            return "double";
        case TypeKind::String:
            return "string";
        case TypeKind::List:
            return "ArrayOf" + ElementName(*type.Element());
        case TypeKind::Record:
            return type.Class()->name;
        default:
            return type.name;
    }
}

// F must be the field's own type. A float 0.1f gives "0.1", while the same value widened to double
// would give "0.10000000149011612".
template <class F>
std::string FormatFloat(F v) {
    // These spellings must match the ones ParseFloat compares against, otherwise the value would
    // not survive a round trip.
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "INF" : "-INF";
    // The shortest form of a double needs at most 24 characters, so to_chars cannot run out of
    // room and its error code is not checked.
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);  // shortest text that reads back exactly
    return std::string(buf, r.ptr);
}

// ---- writing ---------------------------------------------------------------------------------------

void WriteValue(pugi::xml_node node, const TypeDesc& type, const void* p, const std::string& where);

// Adds one child element per field, in the order ForEachField visits them. The path grows with
// each level, so an error deep in the value names the way to it.
void WriteRecordFields(pugi::xml_node node, const ClassInfo& c, const void* p, const std::string& where) {
    c.ForEachField([&](const FieldInfo& f) {
        std::string here = where + "/" + f.name;
        // Writing stops here with an exception, whereas both reading passes skip an element that
        // names a computed field.
        if (f.IsProperty()) throw XmlError(here + ": a computed field cannot be written as XML");
        // Address takes a mutable pointer; the field is only read through the result.
        const void* fp = f.Address(const_cast<void*>(p));
        // An empty text counts as no text, which the format writes as no element at all.
        if (f.type->kind == TypeKind::String && static_cast<const std::string*>(fp)->empty()) return;
        // The child is created only after the empty-text test, so a skipped field leaves no stray
        // element behind.
        WriteValue(node.append_child(f.name.c_str()), *f.type, fp, here);
    });
}

// Fills an element the caller has already created and named. Records and lists recurse, and
// `where` serves error messages only.
void WriteValue(pugi::xml_node node, const TypeDesc& type, const void* p, const std::string& where) {
    switch (type.kind) {
        case TypeKind::Bool:
            node.text().set(*static_cast<const bool*>(p) ? "true" : "false");
            return;
        case TypeKind::Int:
            node.text().set(type.ToJson(p).dump().c_str());
            return;
        case TypeKind::Float:
            node.text().set(FormatFloat(*static_cast<const float*>(p)).c_str());
            return;
        case TypeKind::Double:
            node.text().set(FormatFloat(*static_cast<const double*>(p)).c_str());
            return;
        case TypeKind::String:
            // Record fields with empty text never get here, but list entries and the root do.
            // Their element stays without content, so a list keeps its number of entries.
            if (!static_cast<const std::string*>(p)->empty())
                node.text().set(static_cast<const std::string*>(p)->c_str());
            return;
        case TypeKind::Enum: {
            Json j = type.ToJson(p);
            // dump() would put JSON quotes around a name, so a string is taken out with get; any
            // other JSON value is written as dumped.
            node.text().set(j.is_string() ? j.get<std::string>().c_str() : j.dump().c_str());
            return;
        }
        // Entries are named after their type, not the field: a field "scores" holding 4 and 7
        // becomes <scores><int>4</int><int>7</int></scores>.
        case TypeKind::List: {
            const TypeDesc& elem = *type.Element();
            std::string name = ElementName(elem);
            void* mp = const_cast<void*>(p);
            size_t n = type.Size(p);
            for (size_t i = 0; i < n; ++i) {
                // Child finds an entry by its index written as text, such as "2" for the third.
                Member m = type.Child(mp, std::to_string(i));
                WriteValue(node.append_child(name.c_str()), elem, m.ptr, where + "/" + std::to_string(i));
            }
            return;
        }
        case TypeKind::Record:
            WriteRecordFields(node, *type.Class(), p, where);
            return;
        default:
            throw XmlError((where.empty() ? std::string("value") : where) + ": a " + type.name +
                           " cannot be written as XML");
    }
}

// pugixml may deliver the document in several chunks, so each call appends.
struct StringWriter : pugi::xml_writer {
    std::string out;
    void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};

// ---- reading ---------------------------------------------------------------------------------------

class Reader {
public:
    // Only views are kept, so both texts must outlive the Reader. `text` must be the one the nodes
    // were parsed from, because line numbers are counted in it.
    Reader(std::string_view text, std::string_view source) : text_(text), source_(source) {}

    // Being noreturn lets the cases in Value end with a call to this without returning a value.
    [[noreturn]] void Fail(pugi::xml_node node, const std::string& where, const std::string& what) const {
        throw XmlError(std::string(source_) + ":" + std::to_string(LineOf(node.offset_debug())) + ": " +
                       (where.empty() ? std::string() : where + ": ") + what);
    }

    int LineOf(ptrdiff_t offset) const {
        if (offset < 0) return 0;
        size_t end = std::min(static_cast<size_t>(offset), text_.size());
        return 1 + static_cast<int>(std::count(text_.begin(), text_.begin() + end, '\n'));
    }

    // The element's value, or nullopt when it is marked nil.
    std::optional<Json> Value(pugi::xml_node node, const TypeDesc& type, const std::string& where) const {
        // Tested before the type, so the content of a nil element is never checked.
        if (node.attribute("xsi:nil").as_bool()) return std::nullopt;
        switch (type.kind) {
            case TypeKind::String:
                // Not trimmed, unlike the other kinds: spaces around a text belong to it.
                return Json(Text(node));
            case TypeKind::Bool: {
                std::string s = Trimmed(node);
                if (s == "true" || s == "1") return Json(true);
                if (s == "false" || s == "0") return Json(false);
                Fail(node, where, "expected true or false, found \"" + Abbreviate(s) + "\"");
            }
            case TypeKind::Int: {
                std::string s = Trimmed(node);
                const char* b = s.c_str();
                // from_chars takes a minus sign but no plus, so a leading plus is stepped over:
                // "+7" reads as 7.
                if (*b == '+') ++b;
                int64_t v = 0;
                auto r = std::from_chars(b, s.c_str() + s.size(), v);
                // Parsing in 64 bits lets 3000000000 reach the range test instead of wrapping. The
                // pointer test rejects text with a tail, such as "12abc".
                if (s.empty() || r.ec != std::errc() || r.ptr != s.c_str() + s.size() ||
                    v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
                    Fail(node, where, "expected a 32-bit integer, found \"" + Abbreviate(s) + "\"");
                return Json(v);
            }
            case TypeKind::Float:
                // This result only shows that the text parses; Apply reads the number from the
                // element again.
                return Json(static_cast<double>(ParseFloat<float>(node, where)));
            case TypeKind::Double:
                return Json(ParseFloat<double>(node, where));
            case TypeKind::Enum: {
                std::string s = Trimmed(node);
                const auto& names = *type.EnumNames();
                if (std::find(names.begin(), names.end(), s) != names.end()) return Json(s);
                std::string all;
                for (auto& n : names) all += (all.empty() ? "" : ", ") + n;
                Fail(node, where,
                     "unknown " + type.name + " value \"" + Abbreviate(s) + "\" (expected one of " + all +
                         ")");
            }
            case TypeKind::List: {
                const TypeDesc& elem = *type.Element();
                std::string name = ElementName(elem);
                Json a = Json::array();
                for (pugi::xml_node c : node.children()) {
                    // Elements with another name are skipped and do not count towards the index.
                    // Apply filters the same way, so both passes give an entry the same path.
                    if (c.type() != pugi::node_element || name != c.name()) continue;
                    std::string here = where + "/" + std::to_string(a.size());
                    auto v = Value(c, elem, here);
                    // A nil entry still takes its place, so later entries keep their index.
                    a.push_back(v ? std::move(*v) : DefaultOf(elem));
                }
                return a;
            }
            case TypeKind::Record: {
                const ClassInfo& cls = *type.Class();
                Json o = Json::object();
                for (pugi::xml_node c : node.children()) {
                    if (c.type() != pugi::node_element) continue;
                    const FieldInfo* f = cls.FindField(c.name());
                    if (!f || f->IsProperty()) continue;  // not a field of this record: skipped
                    auto v = Value(c, *f->type, where + "/" + f->name);
                    if (v) o[f->name] = std::move(*v);
                }
                return o;
            }
            default:
                Fail(node, where, "a " + type.name + " cannot be read from XML");
        }
    }

    // Writes a document that Value() has accepted into `p`. Floats go straight into memory so that
    // infinities and NaN (which JSON cannot carry) read back too.
    void Apply(pugi::xml_node node, const TypeDesc& type, void* p, const std::string& where) const {
        // Records and lists are walked here by the same skipping rules as in Value. Change both
        // together, or Apply could store an element that was never checked.
        switch (type.kind) {
            case TypeKind::Record: {
                const ClassInfo& cls = *type.Class();
                for (pugi::xml_node c : node.children()) {
                    if (c.type() != pugi::node_element) continue;
                    const FieldInfo* f = cls.FindField(c.name());
                    // A nil field, like one with no element at all, keeps what the target already
                    // holds.
                    if (!f || f->IsProperty() || c.attribute("xsi:nil").as_bool()) continue;
                    // A repeated element is applied again in document order, so for a plain value
                    // the last one stands.
                    Apply(c, *f->type, f->Address(p), where + "/" + f->name);
                }
                return;
            }
            case TypeKind::List: {
                const TypeDesc& elem = *type.Element();
                std::string name = ElementName(elem);
                std::vector<pugi::xml_node> entries;
                for (pugi::xml_node c : node.children())
                    if (c.type() == pugi::node_element && name == c.name()) entries.push_back(c);
                // The list needs its final length before Child can hand out entries. Ints 4, nil,
                // 7 start as 0, 0, 0 and end as 4, 0, 7, because the loop leaves nil entries at
                // their default.
                type.FromJson(p, Json(std::vector<Json>(entries.size(), DefaultOf(elem))), nullptr);
                for (size_t i = 0; i < entries.size(); ++i) {
                    if (entries[i].attribute("xsi:nil").as_bool()) continue;
                    Apply(entries[i], elem, type.Child(p, std::to_string(i)).ptr,
                          where + "/" + std::to_string(i));
                }
                return;
            }
            case TypeKind::Float:
                *static_cast<float*>(p) = ParseFloat<float>(node, where);
                return;
            case TypeKind::Double:
                *static_cast<double*>(p) = ParseFloat<double>(node, where);
                return;
            default:
                // The remaining kinds are parsed a second time through Value; a nil element yields
                // nothing and leaves the target alone.
                if (auto v = Value(node, type, where)) type.FromJson(p, *v, nullptr);
                return;
        }
    }

private:
    // All the element's text: a comment (or CDATA section) in the middle does not end it.
    static std::string Text(pugi::xml_node node) {
        // Only direct text children count; text inside nested elements is left out.
        std::string text;
        for (pugi::xml_node c : node.children())
            if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) text += c.value();
        return text;
    }

    static std::string Trimmed(pugi::xml_node node) {
        const std::string all = Text(node);
        std::string_view s = all;
        const char* ws = " \t\r\n";
        size_t b = s.find_first_not_of(ws);
        if (b == std::string_view::npos) return {};
        size_t e = s.find_last_not_of(ws);
        // For "  42" and a newline, b is 2 and e is 3, so two characters are copied. The copy is
        // needed because `s` points into the local string.
        return std::string(s.substr(b, e - b + 1));
    }

    template <class F>
    F ParseFloat(pugi::xml_node node, const std::string& where) const {
        std::string s = Trimmed(node);
        if (s == "NaN") return std::numeric_limits<F>::quiet_NaN();
        if (s == "INF") return std::numeric_limits<F>::infinity();
        if (s == "-INF") return -std::numeric_limits<F>::infinity();
        const char* b = s.c_str();
        if (*b == '+') ++b;
        F v = 0;
        // A number too large for F is an error, not infinity: "1e39" fails for a float but reads
        // as a double.
        auto r = std::from_chars(b, s.c_str() + s.size(), v);
        if (s.empty() || r.ec != std::errc() || r.ptr != s.c_str() + s.size())
            Fail(node, where, "expected a number, found \"" + Abbreviate(s) + "\"");
        return v;
    }

    // A nil list entry reads as the type's empty value.
    static Json DefaultOf(const TypeDesc& type) {
        switch (type.kind) {
            case TypeKind::String:
                return "";
            case TypeKind::Record:
                return Json::object();
            case TypeKind::List:
                return Json::array();
            case TypeKind::Bool:
                return false;
            case TypeKind::Enum:
                // An enum has no empty value, so its first listed name stands in, or 0 when it
                // lists none.
                return type.EnumNames()->empty() ? Json(0) : Json(type.EnumNames()->front());
            case TypeKind::Float:
            case TypeKind::Double:
                return 0.0;
            default:
                return 0;
        }
    }

    std::string_view text_;
    std::string_view source_;
};

}  // namespace

std::string XmlSerializer::RootName(const TypeDesc& type) {
    return ElementName(type);
}

// The text is produced only after the whole walk, so an exception from WriteValue leaves no
// partial output.
std::string XmlSerializer::Write(const TypeDesc& type, const void* value) {
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
    pugi::xml_node root = doc.append_child(RootName(type).c_str());
    root.append_attribute("xmlns:xsi") = kXsi;
    root.append_attribute("xmlns:xsd") = kXsd;
    WriteValue(root, type, value, "");
    StringWriter w;
    // The output starts with a byte order mark, which Read's automatic encoding detection accepts.
    doc.save(w, "  ", pugi::format_indent | pugi::format_write_bom, pugi::encoding_utf8);
    // A member of a local is not moved implicitly; without std::move the whole text would be
    // copied.
    return std::move(w.out);
}

void XmlSerializer::Read(const TypeDesc& type, void* value, std::string_view text, std::string_view source) {
    // Caught before parsing to give a message that names the expected root; a lone byte order mark
    // counts as empty too.
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos || text == "\xEF\xBB\xBF")
        throw XmlError(std::string(source) + ": the text is empty (expected a <" + RootName(type) +
                       "> document)");
    pugi::xml_document doc;
    // load_buffer parses its own copy, so `text` stays unchanged for counting lines.
    pugi::xml_parse_result r =
        // Text of only spaces is text (a name may be that), when it is all the element holds.
        doc.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata_single,
                        pugi::encoding_auto);
    Reader reader(text, source);
    if (!r) {
        throw XmlError(std::string(source) + ":" + std::to_string(reader.LineOf(r.offset)) +
                       ": not well-formed XML (" + r.description() + ")");
    }
    pugi::xml_node root = doc.document_element();
    std::string expected = RootName(type);
    if (!root) throw XmlError(std::string(source) + ": no root element (expected <" + expected + ">)");
    if (expected != root.name())
        reader.Fail(root, "", "expected the root element <" + expected + ">, found <" + root.name() + ">");
    // Check the whole document first, so that text with an error leaves `value` as it was.
    if (!reader.Value(root, type, "")) return;
    // The reflection layer can still refuse a value that passed the check. Its error is rethrown
    // as XmlError, with the pointer to the place instead of a line, since no node is at hand here.
    try {
        reader.Apply(root, type, value, "");
    } catch (const ReflectError& e) {
        throw XmlError(std::string(source) + ": " + e.Pointer() + ": " + e.what());
    }
}

}  // namespace cab
