/*
 * Owns a heap buffer of UTF-16 text that grows as text is appended. The capacity counts the
 * terminator, and a null buffer with capacity 0 stands for empty text. Moves hand the buffer over
 * and leave the source in that empty state.
 */
#include "foundation/text/DynamicString.h"

#include <algorithm>
#include <string>
#include <utility>

namespace Tarv {

DynamicString::DynamicString(DynamicString&& other) noexcept
    : text_(std::exchange(other.text_, nullptr)), capacity_(std::exchange(other.capacity_, 0))
{
}

DynamicString& DynamicString::operator=(const DynamicString& other)
{
    if (this != &other) {
        // Copying before releasing the old buffer leaves this string untouched if the allocation
        // throws.
        DynamicString copy(other);
        *this = std::move(copy);
    }
    return *this;
}

DynamicString& DynamicString::operator=(DynamicString&& other) noexcept
{
    if (this != &other) {
        Destroy();
        text_ = std::exchange(other.text_, nullptr);
        capacity_ = std::exchange(other.capacity_, 0);
    }
    return *this;
}

DynamicString::~DynamicString()
{
    Destroy();
}

void DynamicString::Append(std::u16string_view source)
{
    // Growing deletes the old buffer, which would leave a source inside it dangling.
    if (text_ && source.data() >= text_ && source.data() < text_ + capacity_) {
        const std::u16string copy(source); // appending a part of itself
        Append(std::u16string_view(copy));
        return;
    }
    const int32_t current = text_ ? TextLength(text_) : 0;
    const auto needed = static_cast<int32_t>(source.size()) + current + 1;
    if (capacity_ < needed) {
        auto* grown = new char16_t[static_cast<size_t>(needed)];
        // The + 1 brings the terminator along, or the one from the empty literal when there was no
        // buffer.
        std::copy_n(text_ ? text_ : u"", current + 1, grown);
        delete[] text_;
        text_ = grown;
        capacity_ = needed;
    }
    AppendText(TextBuffer{text_, capacity_}, source);
}

void DynamicString::Destroy()
{
    delete[] text_;
    text_ = nullptr;
    capacity_ = 0;
}

void DynamicString::UnescapeLineBreaks()
{
    if (!text_)
        return;
    // The text is rebuilt in its own buffer, so the source must be copied before the first
    // character is cleared. The result is never longer, so Append need not grow it.
    const std::u16string source(View());
    text_[0] = 0;
    for (size_t i = 0; i < source.size(); ++i) {
        if (source[i] == u'\\' && i + 1 < source.size() && source[i + 1] == u'n') {
            Append(u"\n");
            ++i;
        } else {
            Append(std::u16string_view(&source[i], 1));
        }
    }
}

} // namespace Tarv
