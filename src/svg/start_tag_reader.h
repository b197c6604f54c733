#pragma once
// One start tag, as expat reports it in namespace mode, turned into an
// element's fields.
//
// Expat does the namespace processing and every check it involves (unbound
// and reserved prefixes, reserved namespace names, undeclared prefixes,
// duplicate expanded attribute names, qualified-name syntax). It hands over
// names as "local", "uri<sep>local" or "uri<sep>local<sep>prefix" (with name
// triplets on), and reports an element's namespace declarations just before
// its start tag. This step only splits those names and starts the scopes
// that the declarations go into.

#include <expat.h>

#include <memory>

#include "svg/xml_tree.h"

namespace krelo::svg {

// Separates URI, local name and prefix in the names expat reports. A control
// character occurs in no XML 1.0 name or URI, not even by reference.
inline constexpr XML_Char kExpatNameSeparator = '\x01';

// The bindings every scope starts from: the default namespace (empty),
// `xml` and `xmlns`.
inline constexpr std::size_t kBuiltinBindingCount = 3;

// A new scope for an element that declares namespaces, before its
// declarations are applied: a copy of `parent` (the bindings in scope at the
// element's parent), or the built-in bindings when `parent` is null.
std::shared_ptr<NamespaceBindings> new_scope(const NamespaceBindings* parent);

// Fills `element`'s name, prefix and attributes from a start tag: `name` and
// `attributes` (name, value, name, value, ..., null) as expat reports them
// in namespace mode with name triplets. Attributes keep their names as the
// source wrote them ("xlink:href", "xml:space", "width"), in source order.
// `element` has no attributes yet.
void read_start_tag(const XML_Char* name, const XML_Char** attributes, XmlElement& element);

}  // namespace krelo::svg
