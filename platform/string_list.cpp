#include "platform/framework.h"

#include <cstdlib>
#include <cstring>

namespace platform {

struct CStringListNode {
    CStringListNode* next;
    char* text;
};

void CStringList::AddTail(const char* text)
{
    auto* node = static_cast<CStringListNode*>(std::malloc(sizeof(CStringListNode)));
    char* copy = strdup(text);
    if (node == nullptr || copy == nullptr)
        std::abort();
    *node = {nullptr, copy};
    if (tail_ == nullptr)
        head_ = node;
    else
        tail_->next = node;
    tail_ = node;
}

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
        std::free(head_->text);
        std::free(head_);
        head_ = next;
    }
}

}  // namespace platform
