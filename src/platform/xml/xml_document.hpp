#pragma once
// The XML reader, for documents that come from outside (the ad configuration, fetched or shipped).
//
// Only what such documents need: parse from text, walk elements by name, read attributes as text. Safe by
// construction for hostile input:
//   - input over kMaxXmlBytes (1 MiB) is refused before parsing;
//   - document type definitions are skipped, never processed: a DOCTYPE, even one declaring entities,
//     parses, and a reference such as "&xxe;" stays those five characters (no file is read, no declared text
//     is substituted, so entity bombs cost nothing). Only the five predefined entities and numeric
//     character references are decoded;
//   - a document that does not parse is a Failure naming pugixml's reason, the line, column and offset.
// Views handed out (names, attribute values) live as long as the XmlDocument. Any thread; no shared state.

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/result.hpp"

namespace pugi {
class xml_document;
struct xml_node_struct;
}  // namespace pugi

namespace steelshift {

/// Largest document parse() accepts: 1 MiB.
inline constexpr std::size_t kMaxXmlBytes = std::size_t{1} << 20;

/// One element of a parsed document; a light handle, valid while its XmlDocument lives. A default one is
/// null (what lookups return when nothing matches).
class XmlElement {
public:
    XmlElement() = default;

    /// True unless this is the null element.
    explicit operator bool() const { return node_ != nullptr; }
    /// The element's name ("" for the null element).
    std::string_view name() const;
    /// The attribute's value, or nullopt when the element has no such attribute (names are case-sensitive).
    /// An attribute given as `x=""` is present with an empty value.
    std::optional<std::string_view> attribute(std::string_view name) const;
    /// True when the attribute is present (possibly empty).
    bool hasAttribute(std::string_view name) const { return attribute(name).has_value(); }
    /// Every attribute as (name, value), in document order.
    std::vector<std::pair<std::string_view, std::string_view>> attributes() const;
    /// The text directly inside the element (its first text or CDATA child), "" when none.
    std::string_view text() const;
    /// Child elements in document order; only those called `name` when it is not empty.
    std::vector<XmlElement> children(std::string_view name = {}) const;
    /// The first child element called `name`, or the null element.
    XmlElement child(std::string_view name) const;

private:
    friend class XmlDocument;
    explicit XmlElement(pugi::xml_node_struct* node) : node_(node) {}
    pugi::xml_node_struct* node_ = nullptr;
};

/// A parsed XML document; owns every element and string its XmlElements point to. Move-only.
class XmlDocument {
public:
    /// Parses `text` (UTF-8). Fails for input over kMaxXmlBytes, malformed XML and documents without an
    /// element. See the top of this file for what is and is not decoded.
    static Result<XmlDocument> parse(std::string_view text);

    XmlDocument(XmlDocument&&) noexcept;
    XmlDocument& operator=(XmlDocument&&) noexcept;
    ~XmlDocument();

    /// The document (root) element.
    XmlElement root() const;
    /// Every element called `name` anywhere in the document, in document order.
    std::vector<XmlElement> elements(std::string_view name) const;

private:
    XmlDocument();
    std::unique_ptr<pugi::xml_document> document_;
};

}  // namespace steelshift
