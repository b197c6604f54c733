// parse_svg_document: SVG text to an element tree, through expat.
//
// Expat runs in namespace mode with name triplets: it resolves prefixes,
// checks the namespace constraints and reports each element's declarations
// before its start tag (start_tag_reader splits the names and starts the
// scopes). The TreeBuilder below turns its events into the tree and bridges
// the points where expat's defaults differ from what the document model
// needs:
// - the input is already decoded text, so UTF-8 is forced and an encoding
//   declaration cannot change how it is read;
// - parsing stops right after the end tag of the first top-level element,
//   so what follows it (even a second element) is never looked at;
// - character data arrives in pieces and is merged before the
//   whitespace-only test, which drops layout between tags but never text
//   inside a `text` element, where a space between two words is a visible
//   character, nor anywhere in a document whose sheets may use ":empty"
//   (blank_text.h), which is read a second time to keep it;
// - with an external DTD expat skips references to undeclared entities
//   silently; every such reference is made an error here, in content and in
//   attribute values alike;
// - external entities are never loaded: a reference to one fails;
// - parameter entities are never expanded (expat's default without external
//   DTD loading); a reference to an undeclared or external one fails;
// - nesting deeper than kMaxXmlDepth fails;
// - the namespace scopes that declaring elements copy are bounded in total.

#include <expat.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/huge_page_hint.h"
#include "svg/blank_text.h"
#include "svg/start_tag_reader.h"
#include "svg/svg_document.h"
#include "base/white_space.h"

namespace krelo::svg {
namespace {

// The largest piece handed to expat at once (its length is an int).
constexpr std::size_t kFeedChunk = std::size_t{1} << 30;

// The most namespace bindings that the scopes of all declaring elements of
// one document may hold together.
constexpr std::size_t kMaxCopiedBindings = std::size_t{1} << 18;

// Room for the open elements of a usual document, so that its start tags
// do not grow the stack.
constexpr std::size_t kUsualDepth = 32;

// Room for the character data between two tags of a usual document (mostly
// a line break and indentation), so that it does not grow piece by piece.
constexpr std::size_t kUsualTextRoom = 128;

// Room made for the children of an element at its first child.
constexpr std::size_t kFirstChildrenRoom = 4;

// From this many children on, a child list grows through grow_large (about
// two megabytes of nodes: the size from which a huge page can help).
constexpr std::size_t kLargeChildList = (std::size_t{2} << 20) / sizeof(XmlNode);

constexpr std::string_view kParsePrefix = "Could not parse SVG: Malformed XML. ";

bool is_predefined_entity(std::string_view name) {
    return name == "amp" || name == "lt" || name == "gt" || name == "quot" || name == "apos";
}

// Builds the tree from expat's events.
//
// Invariants: `open_` holds the open elements, root first; each is the last
// element child of the one before it, so growing the children of the
// innermost element never moves an element that `open_` points to.
// `pending_text_` holds the character data seen since the last other event
// (merged pieces); it is flushed into a Text node (or dropped when blank
// outside every `text` element) before anything else is added.
// `open_text_elements_` counts the `text` elements among `open_`. `declared_scope_` is set only between the
// namespace declarations of a start tag and that start tag. After the first
// error only stopping continues.
class TreeBuilder {
  public:
    // `keep_blank`: blank text between tags stays (blank_text.h).
    TreeBuilder(XML_Parser parser, std::string_view input, bool keep_blank)
        : parser_(parser), input_(input), keep_blank_(keep_blank) {
        open_.reserve(kUsualDepth);
        pending_text_.reserve(kUsualTextRoom);
    }

    void attach() {
        XML_SetUserData(parser_, this);
        XML_SetReturnNSTriplet(parser_, XML_TRUE);
        XML_SetStartNamespaceDeclHandler(parser_, &TreeBuilder::on_namespace_decl);
        XML_SetElementHandler(parser_, &TreeBuilder::on_start, &TreeBuilder::on_end);
        XML_SetCharacterDataHandler(parser_, &TreeBuilder::on_text);
        XML_SetCommentHandler(parser_, &TreeBuilder::on_comment);
        XML_SetProcessingInstructionHandler(parser_, &TreeBuilder::on_pi);
        XML_SetCdataSectionHandler(parser_, &TreeBuilder::on_cdata_start, &TreeBuilder::on_cdata_end);
        XML_SetStartDoctypeDeclHandler(parser_, &TreeBuilder::on_doctype_start);
        XML_SetEndDoctypeDeclHandler(parser_, &TreeBuilder::on_doctype_end);
        XML_SetEntityDeclHandler(parser_, &TreeBuilder::on_entity_decl);
        XML_SetSkippedEntityHandler(parser_, &TreeBuilder::on_skipped_entity);
        XML_SetExternalEntityRefHandler(parser_, &TreeBuilder::on_external_entity);
        XML_SetDefaultHandlerExpand(parser_, &TreeBuilder::on_other_markup);
        XML_SetParamEntityParsing(parser_, XML_PARAM_ENTITY_PARSING_NEVER);
    }

    bool root_finished() const { return root_finished_; }
    // An element that holds or may load a style sheet was read.
    bool saw_style_sheet() const { return saw_style_sheet_; }
    const std::optional<std::string>& error() const { return error_; }
    std::optional<XmlElement>& root() { return root_; }

  private:
    static TreeBuilder& self(void* data) { return *static_cast<TreeBuilder*>(data); }

    // Records the first fault with the current position and stops expat.
    void fail(std::string_view reason) {
        if (error_) return;
        std::string message(kParsePrefix);
        message += position_text(parser_);
        message += ' ';
        message += reason;
        error_ = std::move(message);
        XML_StopParser(parser_, XML_FALSE);
    }

  public:
    // "line:column" of the parser's current position, both counted from 1.
    static std::string position_text(XML_Parser parser) {
        std::string text = std::to_string(XML_GetCurrentLineNumber(parser));
        text += ':';
        text += std::to_string(XML_GetCurrentColumnNumber(parser) + 1);
        return text;
    }

  private:
    bool inside_root() const { return !open_.empty(); }

    // The innermost open element's children, with room for a few from the
    // first one on: an element that has children mostly has several, and
    // each growth moves all of them.
    std::vector<XmlNode>& innermost_children() {
        std::vector<XmlNode>& children = open_.back()->children;
        if (children.capacity() == 0) children.reserve(kFirstChildrenRoom);
        if (children.size() == children.capacity() && children.capacity() >= kLargeChildList) grow_large(children);
        return children;
    }

    // Doubles a long child list itself so that the new block can be backed
    // by huge pages before the nodes move in: an element with hundreds of
    // thousands of children otherwise pays a page fault per few nodes, which
    // grew to most of the reading time of such documents.
    static void grow_large(std::vector<XmlNode>& children) {
        std::vector<XmlNode> grown;
        grown.reserve(children.capacity() * 2);
        hint_huge_pages(grown.data(), grown.capacity() * sizeof(XmlNode));
        std::move(children.begin(), children.end(), std::back_inserter(grown));
        children = std::move(grown);
    }

    void flush_text() {
        if (pending_text_.empty()) return;
        if (keep_blank_ || open_text_elements_ > 0 || !is_xml_blank(pending_text_)) {
            innermost_children().emplace_back(XmlText{pending_text_});
        }
        pending_text_.clear();
    }

    // --- elements ---

    // Expat reports an element's declarations right before its start tag:
    // they go straight into the scope that element will hold, a copy of its
    // parent's (the innermost open element's) bindings.
    static void XMLCALL on_namespace_decl(void* data, const XML_Char* prefix, const XML_Char* uri) {
        TreeBuilder& b = self(data);
        if (b.error_) return;
        // Every element that declares a namespace holds a full copy of its
        // scope; bound the total so that many declarations under many
        // inherited ones cannot take quadratic memory.
        if (!b.declared_scope_) {
            const NamespaceBindings* parent = b.open_.empty() ? nullptr : b.open_.back()->namespaces.get();
            b.copied_bindings_ += parent ? parent->size() : kBuiltinBindingCount;
            if (b.copied_bindings_ <= kMaxCopiedBindings) b.declared_scope_ = new_scope(parent);
        }
        if (++b.copied_bindings_ > kMaxCopiedBindings) {
            b.fail("too many namespace declarations");
            return;
        }
        b.declared_scope_->insert_or_assign(prefix ? prefix : "", uri ? uri : "");
    }

    static void XMLCALL on_start(void* data, const XML_Char* name, const XML_Char** atts) {
        TreeBuilder& b = self(data);
        if (b.error_) return;
        if (b.open_.size() >= kMaxXmlDepth) {
            b.fail("elements are nested deeper than " + std::to_string(kMaxXmlDepth) + " levels");
            return;
        }
        if (b.lenient_entities_ && !b.check_raw_start_tag()) return;
        b.start_element(name, atts);
    }

    void start_element(const XML_Char* name, const XML_Char** atts) {
        XmlElement* parent = open_.empty() ? nullptr : open_.back();
        XmlElement* element;
        if (!parent) {
            root_.emplace();
            element = &*root_;
        } else {
            flush_text();
            element = &std::get<XmlElement>(innermost_children().emplace_back(std::in_place_type<XmlElement>));
        }
        // Adding a child never moves its parent (the last child of its own
        // parent), so `parent` is still valid here.
        if (declared_scope_) {
            element->namespaces = std::move(declared_scope_);
        } else if (parent) {
            element->namespaces = parent->namespaces;
        }
        open_.push_back(element);
        read_start_tag(name, atts, *element);
        if (is_text_element(*element)) ++open_text_elements_;
        if (may_hold_style_sheet(*element)) saw_style_sheet_ = true;
    }

    static void XMLCALL on_end(void* data, const XML_Char*) {
        TreeBuilder& b = self(data);
        if (b.error_) return;
        b.flush_text();
        if (is_text_element(*b.open_.back())) --b.open_text_elements_;
        b.open_.pop_back();
        if (b.open_.empty()) {
            // Everything after the first top-level element is dropped, so
            // expat never sees it (a second element is not an error).
            b.root_finished_ = true;
            XML_StopParser(b.parser_, XML_FALSE);
        }
    }

    // --- content ---

    static void XMLCALL on_text(void* data, const XML_Char* text, int length) {
        TreeBuilder& b = self(data);
        if (b.error_ || !b.inside_root()) return;
        std::string& target = b.in_cdata_ ? b.cdata_text_ : b.pending_text_;
        target.append(text, static_cast<std::size_t>(length));
    }

    static void XMLCALL on_cdata_start(void* data) {
        TreeBuilder& b = self(data);
        if (b.error_ || !b.inside_root()) return;
        b.flush_text();
        b.in_cdata_ = true;
        b.cdata_text_.clear();
    }

    static void XMLCALL on_cdata_end(void* data) {
        TreeBuilder& b = self(data);
        if (b.error_ || !b.in_cdata_) return;
        b.in_cdata_ = false;
        b.innermost_children().emplace_back(XmlCData{std::move(b.cdata_text_)});
        b.cdata_text_.clear();
    }

    static void XMLCALL on_comment(void* data, const XML_Char* text) {
        TreeBuilder& b = self(data);
        if (b.error_ || !b.inside_root()) return;
        b.flush_text();
        b.innermost_children().emplace_back(XmlComment{text});
    }

    static void XMLCALL on_pi(void* data, const XML_Char* target, const XML_Char* pi_data) {
        TreeBuilder& b = self(data);
        if (b.error_ || !b.inside_root()) return;
        b.flush_text();
        XmlProcessingInstruction pi{target, std::nullopt};
        if (pi_data && *pi_data) pi.data.emplace(pi_data);
        b.innermost_children().emplace_back(std::move(pi));
    }

    // --- entities ---

    // A document with an external DTD subset makes expat skip references to
    // undeclared entities instead of failing; from then on the raw start
    // tags are checked here, since references in attribute values are
    // dropped without any event.
    static void XMLCALL on_doctype_start(void* data, const XML_Char*, const XML_Char* system_id,
                                         const XML_Char* public_id, int) {
        TreeBuilder& b = self(data);
        b.in_doctype_ = true;
        if (system_id || public_id) b.lenient_entities_ = true;
    }

    // In lenient mode, checks once every declaration is known that no
    // internal entity's replacement text refers to an undeclared entity:
    // expat would drop such a reference silently where the entity is
    // expanded in an attribute value.
    static void XMLCALL on_doctype_end(void* data) {
        TreeBuilder& b = self(data);
        b.in_doctype_ = false;
        if (b.error_ || !b.lenient_entities_) return;
        for (const auto& [name, value] : b.internal_entities_) {
            if (!b.references_are_declared(value)) return;
        }
    }

    static void XMLCALL on_entity_decl(void* data, const XML_Char* name, int is_parameter, const XML_Char* value,
                                       int value_length, const XML_Char*, const XML_Char*, const XML_Char*,
                                       const XML_Char*) {
        TreeBuilder& b = self(data);
        std::string entity_name(name);
        if (is_parameter) {
            // A parameter entity reference may hide declarations from expat;
            // treat the document like one with an external subset.
            b.lenient_entities_ = true;
            b.parameter_entities_.emplace(std::move(entity_name), value == nullptr);
            return;
        }
        if (b.declared_entities_.contains(entity_name)) return;  // the first declaration binds
        b.declared_entities_.insert(entity_name);
        if (value) b.internal_entities_.emplace_back(std::move(entity_name), std::string(value, value_length));
    }

    // Markup without a handler of its own. In the DTD this includes
    // parameter entity references, which expat (not loading external DTDs)
    // neither expands nor reports otherwise.
    static void XMLCALL on_other_markup(void* data, const XML_Char* text, int length) {
        TreeBuilder& b = self(data);
        if (b.error_ || !b.in_doctype_ || length < 3 || text[0] != '%' || text[length - 1] != ';') return;
        std::string name(text + 1, static_cast<std::size_t>(length - 2));
        auto it = b.parameter_entities_.find(name);
        if (it == b.parameter_entities_.end()) {
            b.fail("undefined entity %" + name + ";");
        } else if (it->second) {
            b.fail("external entity is not loaded: %" + name + ";");
        }
    }

    static void XMLCALL on_skipped_entity(void* data, const XML_Char* name, int is_parameter) {
        TreeBuilder& b = self(data);
        b.fail(std::string("undefined entity ") + (is_parameter ? "%" : "&") + name + ";");
    }

    static int XMLCALL on_external_entity(XML_Parser parser, const XML_Char*, const XML_Char*,
                                          const XML_Char* system_id, const XML_Char*) {
        TreeBuilder& b = self(XML_GetUserData(parser));
        std::string reason = "external entity is not loaded";
        if (system_id) {
            reason += ": ";
            reason += system_id;
        }
        b.fail(reason);
        return XML_STATUS_ERROR;
    }

    // False (after failing) when `text` holds "&name;" for a name that is
    // neither predefined nor declared. Character references pass.
    bool references_are_declared(std::string_view text) {
        std::size_t at = text.find('&');
        while (at != std::string_view::npos) {
            std::size_t end = text.find(';', at + 1);
            if (end == std::string_view::npos) break;
            std::string_view name = text.substr(at + 1, end - at - 1);
            if (!name.empty() && name[0] != '#' && !is_predefined_entity(name) &&
                !declared_entities_.contains(std::string(name))) {
                fail("undefined entity &" + std::string(name) + ";");
                return false;
            }
            at = text.find('&', end + 1);
        }
        return true;
    }

    // Checks the entity references of the current start tag as written in
    // the input. Tags that come from an entity's replacement text have no
    // raw bytes; their references were checked at the end of the doctype.
    bool check_raw_start_tag() {
        XML_Index index = XML_GetCurrentByteIndex(parser_);
        int count = XML_GetCurrentByteCount(parser_);
        if (index < 0 || count <= 0) return true;
        auto offset = static_cast<std::size_t>(index);
        if (offset > input_.size()) return true;
        return references_are_declared(input_.substr(offset, static_cast<std::size_t>(count)));
    }

    XML_Parser parser_;
    std::string_view input_;
    std::optional<XmlElement> root_;
    std::vector<XmlElement*> open_;
    // The scope of the element whose declarations expat is reporting; null
    // between start tags.
    std::shared_ptr<NamespaceBindings> declared_scope_;
    std::string pending_text_;
    std::string cdata_text_;
    std::size_t copied_bindings_ = 0;
    std::size_t open_text_elements_ = 0;
    bool keep_blank_ = false;
    bool saw_style_sheet_ = false;
    bool in_cdata_ = false;
    bool root_finished_ = false;
    bool lenient_entities_ = false;
    bool in_doctype_ = false;
    // Declared parameter entities: name -> whether the entity is external.
    std::unordered_map<std::string, bool> parameter_entities_;
    std::unordered_set<std::string> declared_entities_;
    std::vector<std::pair<std::string, std::string>> internal_entities_;
    std::optional<std::string> error_;
};

// Owns an expat parser.
class ExpatParser {
  public:
    // Expat salts its own hash tables from the system's random source, so
    // crafted names cannot make them collide; that salt is left alone.
    ExpatParser() : parser_(XML_ParserCreateNS("UTF-8", kExpatNameSeparator)) {}
    ExpatParser(const ExpatParser&) = delete;
    ExpatParser& operator=(const ExpatParser&) = delete;
    ~ExpatParser() {
        if (parser_) XML_ParserFree(parser_);
    }
    XML_Parser get() const { return parser_; }

  private:
    XML_Parser parser_;
};

// Feeds `text` to expat in pieces an int can measure; false on the first
// fault or stop.
bool feed(XML_Parser parser, std::string_view text) {
    do {
        std::size_t size = std::min(text.size(), kFeedChunk);
        bool last = size == text.size();
        if (XML_Parse(parser, text.data(), static_cast<int>(size), last ? XML_TRUE : XML_FALSE) != XML_STATUS_OK) {
            return false;
        }
        text.remove_prefix(size);
    } while (!text.empty());
    return true;
}

// Reads the trimmed text; `keep_blank`: blank text between tags stays.
// `saw_style_sheet` receives whether an element that may hold a sheet was read.
Result<XmlElement> read_document(std::string_view text, bool keep_blank, bool& saw_style_sheet) {
    ExpatParser parser;
    if (!parser.get()) return fail("Could not parse SVG: Cannot parse");
    TreeBuilder builder(parser.get(), text, keep_blank);
    builder.attach();
    bool completed = feed(parser.get(), text);
    if (builder.error()) return fail(*builder.error());
    if (!builder.root_finished() || !builder.root()) {
        if (completed) return fail("Could not parse SVG: Cannot parse");
        std::string message(kParsePrefix);
        message += TreeBuilder::position_text(parser.get());
        message += ' ';
        message += XML_ErrorString(XML_GetErrorCode(parser.get()));
        return fail(std::move(message));
    }
    saw_style_sheet = builder.saw_style_sheet();
    return std::move(*builder.root());
}

}  // namespace

Result<XmlElement> parse_svg_document(std::string_view svg_text) {
    const std::string_view text = trim_white_space(svg_text);
    bool saw_style_sheet = false;
    Result<XmlElement> root = read_document(text, false, saw_style_sheet);
    // Blank text dropped before the sheets were known may be what ":empty"
    // tells apart: read again, keeping it.
    if (root && saw_style_sheet && sheets_may_match_empty(*root)) return read_document(text, true, saw_style_sheet);
    return root;
}

}  // namespace krelo::svg
