/*
 * Validates an SVG argument by reading and parsing it with read_report_document, then judging the
 * root with check_root and each element from collect_descendant_elements with check_element, so
 * root findings come first. Every finding goes into one IssueList, which also remembers whether
 * any was error-level. validate_svg turns that flag, or in strict mode the list's emptiness, into
 * `valid`. A read or parse failure skips every check and yields validation_failure_report instead.
 */
#include "svg/svg_validate.h"

#include <algorithm>
#include <array>

#include "svg/element_utils.h"
#include "svg/qualified_names.h"
#include "svg/svg_report_source.h"
#include "svg/url_reading.h"
#include "base/white_space.h"
#include "base/ascii.h"

namespace krelo::svg {

namespace {

// Element names that raise no unknown-element warning.
constexpr std::array<std::string_view, 28> kKnownSvgElementNames = {
    "svg",      "g",      "defs",           "path",           "rect",     "circle",   "ellipse",
    "line",     "polyline", "polygon",      "text",           "tspan",    "image",    "style",
    "script",   "metadata", "desc",         "title",          "linearGradient", "radialGradient",
    "stop",     "clipPath", "mask",         "pattern",        "symbol",   "use",      "marker",
    "a",
};

// Markers of editor-specific attribute keys, tried in this order.
constexpr std::array<std::string_view, 4> kEditorAttributeMarkers = {"inkscape", "sodipodi", "sketch",
                                                                     "figma"};

// One finding: {"level": level, "reason": reason}.
json::Value issue_object(std::string_view level, std::string reason) {
    json::Object issue;
    issue.emplace("level", level);
    issue.emplace("reason", std::move(reason));
    return issue;
}

bool is_known_element(std::string_view name) {
    // Exact, case-sensitive match: "linearGradient" passes, "lineargradient" raises the
    // unknown-element warning.
    return std::ranges::find(kKnownSvgElementNames, name) != kKnownSvgElementNames.end();
}

// Appends the findings of one issue-producing check.
class IssueList {
  public:
    void error(std::string reason) { add("error", std::move(reason)); }
    void warning(std::string reason) { add("warning", std::move(reason)); }

    bool has_error() const { return has_error_; }
    bool empty() const { return issues_.empty(); }
    // Moves the findings out; call it once, after all checks.
    json::Array take() { return std::move(issues_); }

  private:
    void add(std::string_view level, std::string reason) {
        // Only the level "error" sets the flag that non-strict validity reads; warnings never do.
        if (level == "error") has_error_ = true;
        issues_.push_back(issue_object(level, std::move(reason)));
    }
    json::Array issues_;
    bool has_error_ = false;
};

// "<name>", as the messages show an element.
std::string tag(std::string_view name) {
    std::string out;
    // Two extra bytes for the brackets: "rect" becomes "<rect>", six characters.
    out.reserve(name.size() + 2);
    out.push_back('<');
    out.append(name);
    out.push_back('>');
    return out;
}

void check_root(const XmlElement& root, IssueList& issues) {
    // Compares the local name, so a prefixed "svg:svg" root passes. There is no early return, so
    // the size check also runs on a wrong root.
    if (local_name(root.name) != "svg") issues.error("Root element is not <svg>");
    // Both attributes are needed: a root with only `width` and no viewBox still gets the warning.
    const bool has_size = get_attr_local(root, "width") && get_attr_local(root, "height");
    if (!get_attr_local(root, "viewBox") && !has_size) {
        issues.warning("SVG has neither viewBox nor width/height dimensions");
    }
}

// The four per-attribute checks, in order; each adds at most one issue.
// `element` is the attribute's element, whose bindings tell the namespace of
// a prefixed key.
void check_attribute(const XmlElement& element, std::string_view element_name, std::string_view key,
                     std::string_view value, IssueList& issues) {
    // The checks below use the local name, so "xlink:href" is caught by the href check.
    const std::string_view attr = local_name(key);
    // Any local name beginning with "on" in any ASCII case counts: "onclick" and "ONLOAD" are both
    // errors.
    if (attr.size() >= 2 && ascii_lower(attr.substr(0, 2)) == "on") {
        issues.error("Event handler attribute on " + tag(element_name) + ": " + std::string(attr));
    }
    // "href" may appear anywhere in the name; the value is trimmed and lowercased first, so "
    // JavaScript:x" matches.
    if (attr.find("href") != std::string_view::npos &&
        ascii_lower(trim_white_space(value)).starts_with("javascript:")) {
        issues.error("Potentially unsafe href on " + tag(element_name));
    }
    // The checks are independent, so one attribute can raise several issues.
    if (attr == "style" && is_unsafe_url_value(value, {.remove_external_refs = false, .allow_data_images = true})) {
        issues.error("Potentially unsafe style on " + tag(element_name));
    }
    // Editor data is named by its key as written ("inkscape:label"): the
    // local name alone would not say whose data it is.
    const bool editor_key = std::ranges::any_of(
        kEditorAttributeMarkers, [key](std::string_view marker) { return key.find(marker) != std::string_view::npos; });
    // The marker test searches the whole key as written, so "inkscape:label" matches;
    // has_editor_prefix also consults the element's namespace bindings.
    if (editor_key || has_editor_prefix(element, key, kEditorAttributeMarkers)) {
        issues.warning("Editor-specific attribute on " + tag(element_name) + ": " + std::string(key));
    }
}

void check_element(const XmlElement& element, IssueList& issues) {
    const std::string_view name = local_name(element.name);
    // "script" is in the known list, so it gives this error but no unknown-element warning.
    if (name == "script") issues.error("SVG contains a <script> element");
    if (!is_known_element(name)) issues.warning("Unknown or uncommon SVG element: " + std::string(name));
    // Attributes are checked in their stored order, which sets the order of their issues.
    for (const StringMapEntry& attribute : element.attributes) {
        check_attribute(element, name, attribute.name, attribute.value, issues);
    }
}

}  // namespace

// Unlike the success report, this one has no "source" key.
json::Value validation_failure_report(const std::string& message) {
    json::Array issues;
    issues.push_back(issue_object("error", message));
    json::Object report;
    report.emplace("error", message);
    report.emplace("issues", std::move(issues));
    report.emplace("valid", false);
    return report;
}

json::Value validate_svg(std::string_view svg_argument, bool strict) {
    const ReportDocument document = read_report_document(svg_argument);
    if (document.error) return validation_failure_report(*document.error);
    const XmlElement& root = *document.root;

    IssueList issues;
    check_root(root, issues);
    for (const XmlElement* element : collect_descendant_elements(root)) check_element(*element, issues);

    // With only warnings, the result is valid normally but invalid with `strict`.
    const bool valid = strict ? issues.empty() : !issues.has_error();
    json::Object report;
    // Kept as null so that both report shapes carry the key.
    report.emplace("error", nullptr);
    report.emplace("issues", issues.take());
    report.emplace("source", document.source.source_path ? json::Value(*document.source.source_path)
                                                         : json::Value(nullptr));
    report.emplace("valid", valid);
    return report;
}

}  // namespace krelo::svg
