// removeUnsafeLinks: style sheets and attribute values that would run
// script or load what the options forbid. See unsafe_links.h.

#include "optimizer/unsafe_links.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/ascii.h"
#include "base/white_space.h"
#include "optimizer/name_lists.h"
#include "optimizer/plugin_helpers.h"
#include "svg/css_url_form.h"
#include "svg/element_utils.h"
#include "svg/srcset.h"
#include "svg/tree_walker.h"
#include "svg/url_reading.h"

namespace krelo::optimizer {
namespace {

using svg::StringMapEntry;
using svg::XmlElement;

// ---- style sheets ---------------------------------------------------------------

// A style element whose content is all text gets that text with its URLs
// in their one form (svg::canonical_css_urls), as one text node, so that the
// sheet judged is the sheet every reader reads. One with elements inside is
// left as it is (its two readings are judged).
void write_sheet_urls_canonically(XmlElement& style) {
    std::string text;
    for (const svg::XmlNode& child : style.children) {
        if (const auto* plain = std::get_if<svg::XmlText>(&child)) {
            text += plain->text;
        } else if (const auto* cdata = std::get_if<svg::XmlCData>(&child)) {
            text += cdata->text;
        } else {
            return;
        }
    }
    std::string canonical = svg::canonical_css_urls(text);
    if (canonical == text) return;
    style.children.clear();
    style.children.emplace_back(svg::XmlText{std::move(canonical)});
}

// Removes the style elements, named "style" in any letter case, whose text
// is unsafe (svg::is_unsafe_url_value), read both as all the text inside and as the
// style sheet alone (svg::style_sheet_text: text inside child elements is
// not part of it, so that "java<x>y</x>script:" reads as "javascript:").
// Their URLs are first written in their one form.
void remove_unsafe_styles_walk(XmlElement& root, svg::UrlSafetyFlags flags) {
    for_each_element(root, [&root](XmlElement& element) {
        if (&element != &root && svg::is_style_element(element)) write_sheet_urls_canonically(element);
    });
    remove_below(root, [=](const XmlElement& element) {
        if (!svg::is_style_element(element)) return false;
        return svg::is_unsafe_url_value(svg::element_text(element), flags) ||
               svg::is_unsafe_url_value(svg::style_sheet_text(element), flags);
    });
}

// ---- attribute values ---------------------------------------------------------------

// A list of URLs (`urls`, the pieces of `value`): unsafe when the whole
// value or any URL is.
bool is_unsafe_url_list(std::string_view value, const std::vector<std::string_view>& urls,
                        svg::UrlSafetyFlags flags) {
    if (svg::is_unsafe_url_value(value, flags)) return true;
    return std::ranges::any_of(urls, [flags](std::string_view url) { return svg::is_unsafe_url_value(url, flags); });
}

// An animation value list ("a;b;c"): unsafe when the whole or any piece is.
// A browser cuts the list at every ";": brackets, quotes and backslashes
// before it do not hide one ("#a(;http://h/x.png" sets "http://h/x.png").
bool is_unsafe_value_list(std::string_view values, svg::UrlSafetyFlags flags) {
    if (svg::is_unsafe_url_value(values, flags)) return true;
    for (std::string_view piece : split_trimmed_pieces(values, ';')) {
        if (svg::is_unsafe_url_value(piece, flags)) return true;
    }
    return false;
}

// True when a browser reads the value of `attribute` as CSS and it may hold
// a URL: a style attribute, or any attribute but one that holds a URL as
// written (href, an animation value set on one) that calls a CSS loader.
bool is_css_url_holder(const StringMapEntry& attribute, AnimatedTarget target) {
    const std::string_view local = svg::local_name(attribute.name);
    if (same_ignoring_ascii_case(local, "style")) return true;
    if (url_valued_attribute(local)) return false;
    if (target == AnimatedTarget::Url && is_one_of_ignoring_ascii_case(local, kAnimationValueAttributes)) return false;
    return svg::calls_css_loader(attribute.value);
}

// True when the value of `attribute` is unsafe (see unsafe_links.h), on an
// element that shows its href or src as a `picture` and animates `target`.
bool is_unsafe_attribute(const StringMapEntry& attribute, bool picture, AnimatedTarget target,
                         svg::UrlSafetyFlags flags) {
    const std::string_view local = svg::local_name(attribute.name);
    const std::string_view value = attribute.value;
    if (picture && (same_ignoring_ascii_case(local, "href") || same_ignoring_ascii_case(local, "src"))) {
        return svg::is_unsafe_image_source(value, flags);
    }
    if (same_ignoring_ascii_case(local, "style")) return svg::is_unsafe_url_value(value, flags);
    if (const std::optional<UrlList> list = url_valued_attribute(local)) {
        switch (*list) {
            case UrlList::One: return svg::is_unsafe_url_value(value, flags);
            case UrlList::PictureSet: return is_unsafe_url_list(value, svg::srcset_urls(value), flags);
            case UrlList::Addresses: return is_unsafe_url_list(value, svg::split_at_css_blanks(value), flags);
        }
    }
    if (target != AnimatedTarget::Other && is_one_of_ignoring_ascii_case(local, kAnimationValueAttributes)) {
        // An animated event handler runs whatever value it is given.
        if (target == AnimatedTarget::EventHandler || is_unsafe_value_list(value, flags)) return true;
    }
    // Any other attribute, animation values of any target included, loads
    // what a CSS function in it names.
    return svg::calls_css_loader(value) && is_unsafe_value_list(value, flags);
}

// The attribute half: removes every unsafe value (see unsafe_links.h),
// after writing the URLs of the values read as CSS in their one form
// (svg::canonical_css_urls), so that the value judged is the one written.
// An attribute whose mere presence matters (presence_matters) and that
// holds no URL or style is kept, empty: gone, it would turn on what it kept
// off (an element shown, a style sheet link enabled).
void remove_unsafe_attribute_values(XmlElement& root, svg::UrlSafetyFlags flags) {
    svg::PageReadingStack page(root);
    const auto enter = [&page, flags](XmlElement& element, const svg::WalkContext&) {
        const svg::PageReading reading = page.read(element);
        page.open(reading);
        const AnimatedTarget target = animated_target(element);
        for (StringMapEntry& attribute : element.attributes) {
            if (is_css_url_holder(attribute, target)) attribute.value = svg::canonical_css_urls(attribute.value);
        }
        const bool picture = is_one_of_ignoring_ascii_case(svg::local_name(element.name), kPictureElementNames);
        for (StringMapEntry& attribute : element.attributes) {
            const std::string_view local = svg::local_name(attribute.name);
            if (presence_matters(element, attribute.name, reading.space) && !url_valued_attribute(local) &&
                !same_ignoring_ascii_case(local, "style") && is_unsafe_attribute(attribute, picture, target, flags)) {
                attribute.value.clear();
            }
        }
        element.attributes.remove_if(
            [&](const StringMapEntry& attribute) { return is_unsafe_attribute(attribute, picture, target, flags); });
        return svg::WalkAction::Keep;
    };
    svg::walk_tree(root, enter, [&page](XmlElement&, const svg::WalkContext&) {
        page.close();
        return svg::WalkAction::Keep;
    });
}

}  // namespace

void remove_unsafe_links_pass(PassContext& context) {
    const svg::UrlSafetyFlags flags{.remove_external_refs = context.flag(kRemoveExternal),
                                    .allow_data_images = context.flag(kAllowDataImages)};
    remove_unsafe_styles_walk(context.root, flags);
    remove_unsafe_attribute_values(context.root, flags);
}

}  // namespace krelo::optimizer
