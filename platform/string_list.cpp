/*
 * Keeps copies of C strings in a singly linked list, appended at the tail and walked by GetNext,
 * which advances a position until it becomes null.
 */
#include "platform/framework.h"

#include <cstdlib>
#include <cstring>

namespace platform {

// A node and the copy of its text share one allocation: the text follows
// the node.
struct CStringListNode {
    CStringListNode* next;
    char* text;
};

void CStringList::AddTail(const char* text)
{
    const std::size_t size = std::strlen(text) + 1;
    // The extra byte keeps the terminator: "ab" takes the node's size plus 3 bytes.
    auto* node = static_cast<CStringListNode*>(std::malloc(sizeof(CStringListNode) + size));
    if (node == nullptr)
        std::abort();
    *node = {nullptr, reinterpret_cast<char*>(node + 1)};
    std::memcpy(node->text, text, size);
    if (tail_ == nullptr)
        head_ = node;
    else
        tail_->next = node;
    tail_ = node;
}

// The position must not be null; after the last node it becomes null.
const char* CStringList::GetNext(POSITION& position) const
{
    const char* text = position->text;
    position = position->next;
    return text;
}

CStringList::~CStringList()
{
    while (head_ != nullptr) {
        CStringListNode* next = head_->next;
        std::free(head_);
        head_ = next;
    }
}

}  // namespace platform
