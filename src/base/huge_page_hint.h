#pragma once
// A hint for large buffers that are about to be filled.
//
// The path reader and writer, the document reader and the tracer fill
// buffers of tens of megabytes for large inputs; touching them page by page
// can cost more than the parsing itself.
// Where the system supports it (Linux transparent huge pages in "madvise"
// mode), backing such a buffer with huge pages removes most of that cost.

#include <cstddef>

namespace krelo {

// Asks the system to back the whole 2 MiB pages inside [data, data + bytes)
// with huge pages. Only a hint: it changes no contents, never fails, and does
// nothing for small buffers or where the system offers no such hint.
void hint_huge_pages(const void* data, std::size_t bytes);

}  // namespace krelo
