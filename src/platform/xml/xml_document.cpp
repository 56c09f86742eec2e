#include "platform/xml/xml_document.hpp"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>

#include "platform/core/text.hpp"

namespace steelshift {

namespace {

// pugixml compares names as C strings; these compare views without copying into a terminated buffer.
bool sameName(const pugi::char_t* name, std::string_view wanted) {
    const std::size_t n = std::strlen(name);
    return n == wanted.size() && std::memcmp(name, wanted.data(), n) == 0;
}

pugi::xml_node nodeOf(pugi::xml_node_struct* node) {
    return pugi::xml_node(node);
}

// Line and column (1-based) of a byte offset, for error messages a content author can act on.
std::pair<std::size_t, std::size_t> lineAndColumn(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    const std::string_view before = text.substr(0, offset);
    const std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    const std::size_t lastBreak = before.rfind('\n');
    const std::size_t column = lastBreak == std::string_view::npos ? offset + 1 : offset - lastBreak;
    return {line, column};
}

// Default parsing minus nothing and plus nothing: parse_default decodes the predefined entities and
// numeric references (parse_escapes) and skips the DOCTYPE without reading it (no parse_doctype), and
// pugixml never expands entities declared in one. Spelled out so a later edit does not add parse_doctype
// by accident.
constexpr unsigned kParseOptions =
    pugi::parse_cdata | pugi::parse_escapes | pugi::parse_wconv_attribute | pugi::parse_eol;

}  // namespace

std::string_view XmlElement::name() const {
    return node_ ? std::string_view(nodeOf(node_).name()) : std::string_view();
}

std::optional<std::string_view> XmlElement::attribute(std::string_view name) const {
    if (!node_) return std::nullopt;
    for (pugi::xml_attribute a = nodeOf(node_).first_attribute(); a; a = a.next_attribute()) {
        if (sameName(a.name(), name)) return std::string_view(a.value());
    }
    return std::nullopt;
}

std::vector<std::pair<std::string_view, std::string_view>> XmlElement::attributes() const {
    std::vector<std::pair<std::string_view, std::string_view>> out;
    if (!node_) return out;
    for (pugi::xml_attribute a = nodeOf(node_).first_attribute(); a; a = a.next_attribute())
        out.emplace_back(a.name(), a.value());
    return out;
}

std::string_view XmlElement::text() const {
    return node_ ? std::string_view(nodeOf(node_).text().get()) : std::string_view();
}

std::vector<XmlElement> XmlElement::children(std::string_view name) const {
    std::vector<XmlElement> out;
    if (!node_) return out;
    for (pugi::xml_node c = nodeOf(node_).first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_element && (name.empty() || sameName(c.name(), name)))
            out.push_back(XmlElement(c.internal_object()));
    }
    return out;
}

XmlElement XmlElement::child(std::string_view name) const {
    if (!node_) return {};
    for (pugi::xml_node c = nodeOf(node_).first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_element && sameName(c.name(), name))
            return XmlElement(c.internal_object());
    }
    return {};
}

XmlDocument::XmlDocument() : document_(std::make_unique<pugi::xml_document>()) {}
XmlDocument::XmlDocument(XmlDocument&&) noexcept = default;
XmlDocument& XmlDocument::operator=(XmlDocument&&) noexcept = default;
XmlDocument::~XmlDocument() = default;

Result<XmlDocument> XmlDocument::parse(std::string_view text) {
    if (text.size() > kMaxXmlBytes)
        return Failure{cat("XML document refused: ", text.size(), " bytes is over the limit of ",
                           kMaxXmlBytes, " bytes (1 MiB)")};
    XmlDocument doc;
    const pugi::xml_parse_result parsed =
        doc.document_->load_buffer(text.data(), text.size(), kParseOptions, pugi::encoding_utf8);
    if (!parsed) {
        const auto offset = static_cast<std::size_t>(std::max<std::ptrdiff_t>(parsed.offset, 0));
        const auto [line, column] = lineAndColumn(text, offset);
        return Failure{cat("XML does not parse: ", parsed.description(), " at line ", line, ", column ",
                           column, " (offset ", offset, ")")};
    }
    if (!doc.document_->document_element()) return Failure{"XML does not parse: the document has no element"};
    return doc;
}

XmlElement XmlDocument::root() const {
    return XmlElement(document_->document_element().internal_object());
}

std::vector<XmlElement> XmlDocument::elements(std::string_view name) const {
    std::vector<XmlElement> out;
    // Iterative walk in document order: a deeply nested hostile document must not exhaust the stack here.
    for (pugi::xml_node n = document_->first_child(); n;) {
        if (n.type() == pugi::node_element && sameName(n.name(), name))
            out.push_back(XmlElement(n.internal_object()));
        if (n.first_child()) {
            n = n.first_child();
            continue;
        }
        while (n && !n.next_sibling()) n = n.parent();
        if (n) n = n.next_sibling();
    }
    return out;
}

}  // namespace steelshift
