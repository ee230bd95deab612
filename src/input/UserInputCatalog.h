#pragma once
// What the key-binding list of the window toolkit needs of the user-input
// identifiers: each identifier's category and display-name identifier, each
// category's display-name identifier, and the text of an identifier's
// current bindings. The user-input system answers it (UserInputSystem.h)
// and installs itself while it lives; until one does, no identifier has a
// category or a name.

#include "foundation/text/FixedString.h"

#include <cstdint>

namespace Tarv {

class UserInputCatalog {
public:
    // Identifiers 0 to 312, categories 0 to 19.
    static constexpr int32_t kInputIdCount = 313;
    static constexpr int32_t kCategoryCount = 20;
    static constexpr int32_t kBindingTextCapacity = 256;

    virtual ~UserInputCatalog() = default;

    // -1 for none.
    virtual int32_t GetCategory(int32_t /*inputId*/) { return -1; }
    // String identifiers; null for none.
    virtual const char16_t* GetDisplayTextId(int32_t /*inputId*/) { return nullptr; }
    virtual const char16_t* GetCategoryTextId(int32_t /*category*/) { return nullptr; }
    // The identifier's bindings as the key-binding list shows them.
    virtual void GetMappingText(int32_t /*inputId*/, FixedString<kBindingTextCapacity>& text) { text.Clear(); }
};

// Installs the catalog (null removes it); answers the previous one.
UserInputCatalog* SetUserInputCatalog(UserInputCatalog* catalog);
UserInputCatalog& GetUserInputCatalog();

} // namespace Tarv
