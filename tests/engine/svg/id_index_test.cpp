/*
 * Checks that an IdIndex built over a parsed SVG tree maps each unprefixed id attribute to its
 * element and counts it. The index must skip an attribute in another namespace, such as x:id, and
 * accept an empty id. It must also list its entries in document order.
 */
#include "svg/id_index.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "svg/svg_document.h"

namespace krelo::svg {
namespace {

TEST(IdIndex, FindsTheFirstElementOfEachId) {
    Result<XmlElement> root = parse_svg_document(
        "<svg xmlns:x=\"urn:x\" id=\"r\"><g id=\"a\"><path id=\"b\"/></g><rect x:id=\"a\"/><circle/>"
        "<use id=\"\"/></svg>");
    ASSERT_TRUE(root);
    IdIndex index(*root);
    struct Lookup {
        std::string_view id;
        const char* element;  // nullptr: not found
        std::size_t count;
    };
    // The rect's x:id is not an id here, so "a" resolves to the g with a count of 1. "A" misses
    // because lookup is case sensitive.
    const Lookup lookups[] = {
        {"r", "svg", 1}, {"a", "g", 1}, {"b", "path", 1}, {"", "use", 1}, {"c", nullptr, 0}, {"A", nullptr, 0},
    };
    for (const Lookup& l : lookups) {
        SCOPED_TRACE(std::string(l.id));
        XmlElement* found = index.find(l.id);
        if (l.element == nullptr) {
            EXPECT_EQ(found, nullptr);
        } else {
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->name, l.element);
        }
        EXPECT_EQ(index.count(l.id), l.count);
    }
    // Four ids: r, a, b and the empty one. The circle carries no id, so it adds nothing.
    EXPECT_EQ(index.size(), 4u);
    std::string order;
    for (const IdEntry& entry : index.ids()) order += entry.id + "=" + entry.element->name + " ";
    EXPECT_EQ(order, "r=svg a=g b=path =use ");  // x:id is another namespace's
}

}  // namespace
}  // namespace krelo::svg
