// The URLs of a picture set, split as an HTML reader splits them.
#include "svg/srcset.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace krelo::svg {
namespace {

TEST(SrcsetUrls, SplitAsHtmlDoes) {
    struct Case {
        std::string_view value;
        std::vector<std::string_view> urls;
    };
    const Case cases[] = {
        {"a.png 1x, b.png 2x", {"a.png", "b.png"}},
        // Quotes open nothing: the URL runs to white space.
        {"a'.png 2x,http://host/b.png 1x", {"a'.png", "http://host/b.png"}},
        {"\"a.png 1x\", b.png", {"\"a.png", "b.png"}},
        // Parentheses group only inside descriptors.
        {"a(.png 2x,http://host/b.png", {"a(.png", "http://host/b.png"}},
        {"a.png (1x,http://host/b.png) 2x, c.png", {"a.png", "c.png"}},
        {"a.png (1x, b.png", {"a.png"}},
        // A URL's trailing commas end its candidate; a comma inside it does not.
        {"a.png,,, b.png", {"a.png", "b.png"}},
        {"data:image/png;base64,AA== 1x,x.png", {"data:image/png;base64,AA==", "x.png"}},
        {" ,\t, ", {}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(srcset_urls(c.value), c.urls) << c.value;
}

}  // namespace
}  // namespace krelo::svg
