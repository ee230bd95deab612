#pragma once
// The list of the saved files of one kind (saved games, autosaves,
// recordings; single player or multiplayer), newest first, by name. It
// remembers for each kind the name selected when it last left that kind
// and selects it again on return. The save, load and manage screens and
// the lobby's saved-game window each hold one and switch it between kinds.
//
// A chosen name is handed back with its kind (SelectedSave); it becomes a
// path only through SavedFilePath, which takes plain file names alone.

#include "archive/Archivable.h"
#include "foundation/containers/FixedArray.h"
#include "foundation/text/FixedString.h"
#include "ui/TextList.h"
#include "ui/controls/SavedFiles.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace Tarv {

class FileNameListWindow;

class FileNameListWindowCallback {
public:
    virtual void OnFileNameSelectionChanged(FileNameListWindow& list) = 0;

protected:
    ~FileNameListWindowCallback() = default;
};

// A saved file chosen in a list.
struct SavedFileChoice {
    int32_t kind = -1;
    FixedString<kSavedFileNameCapacity> name;

    PathString Path() const { return SavedFilePath(kind, name.View()); }
};

class FileNameListWindow : public Window, public Archivable {
public:
    explicit FileNameListWindow(const char16_t* windowName);
    ~FileNameListWindow() override;

    // Lists the saved files of the kind (none for -1 or a kind outside
    // the eight), after remembering the name selected in the kind left.
    // Selects the name remembered for the kind; failing that, with
    // selectFirst, the first file.
    void ShowFilesOfKind(int32_t kind, bool selectFirstWhenNothingRemembered);
    // The kind and the selected name; none while nothing is selected or
    // the name is not a saved file's name.
    std::optional<SavedFileChoice> SelectedSave() const;

    // "area" (now used for the layout) and "itemGap".
    void Read(Archive& archive) override;
    void Write(Archive&) override {}
    void Relayout() override;
    // The list fills the window.
    void OnAreaChanged() override { fileNameList.SetArea(area); }
    void OnChildSelectionChanged(Window& child) override;

    TextList fileNameList;
    int32_t fileKind = -1;
    FileNameListWindowCallback* callback = nullptr;
    FixedArray<FixedString<kSavedFileNameCapacity>, kSavedFileKindCount> rememberedNames;
    bool useDefArea = false;
    IntRect defArea;

private:
    // Empty while nothing is selected.
    std::u16string_view SelectedText() const;
    // -1 when no item has exactly the text.
    int32_t FindItem(std::u16string_view text) const;
};

} // namespace Tarv
