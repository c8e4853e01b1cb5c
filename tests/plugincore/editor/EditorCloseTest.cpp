// Closing the editor: what it takes from its parts before they go.

#include "ShellEditorFixture.h"

#include "plugincore/editor/MacroListComp.h"
#include "support/MouseEvents.h"
#include "support/OnDesktop.h"

#include <cstdlib>
#include <cxxabi.h>
#include <map>
#include <memory>
#include <typeinfo>

using namespace editortest;

namespace
{
/** The type of `component`, as the source names it. */
juce::String typeName (const juce::Component& component)
{
    const auto* mangled = typeid (component).name();
    int status = 0;
    std::unique_ptr<char, decltype (&std::free)> name (abi::__cxa_demangle (mangled, nullptr, nullptr, &status), &std::free);
    return status == 0 ? name.get() : mangled;
}

/** Follows a component and all its parts as they are deleted, and records
    which of them holds the keyboard focus at each deletion (each holder
    once, in turn). */
struct FocusWhileDeleting : juce::ComponentListener
{
    explicit FocusWhileDeleting (juce::Component& root) { follow (root); }

    void follow (juce::Component& component)
    {
        component.addComponentListener (this);
        names[&component] = typeName (component);

        for (auto* child : component.getChildren())
            follow (*child);
    }

    void componentBeingDeleted (juce::Component& deleted) override
    {
        const auto* focused = juce::Component::getCurrentlyFocusedComponent();
        const auto name = names.find (focused);

        if (name == names.end())
            return;

        const auto holder = name->second + (focused == &deleted ? " (being deleted)" : "");

        if (holders.isEmpty() || holders.strings.getLast() != holder)
            holders.add (holder);
    }

    std::map<const juce::Component*, juce::String> names;
    juce::StringArray holders;
};

struct EditorClose : EditorFixture
{
    void TearDown() override { editor.reset(); }

    void open (std::unique_ptr<MainComponent> panel) { editor = std::make_unique<TestEditor> (*processor, std::move (panel)); }

    std::unique_ptr<TestEditor> editor;
};
} // namespace

// A focused part deleted while the window shows hands the focus to its
// parent. In a list row the framework is deleting, the focus then passes into
// the list while the list's destructor deletes its rows, and from there into
// whatever half-deleted part takes it (once a browser row's star: a pure
// virtual call, and the program ended before it saved its settings).
TEST_F (EditorClose, NothingOfTheEditorHoldsTheFocusWhileItsPartsGoNotEvenAFieldOfAListRow)
{
    if (juce::Desktop::getInstance().getDisplays().displays.isEmpty())
        GTEST_SKIP() << "no display: nothing takes the keyboard focus";

    open (makePanel());
    testsupport::showOnDesktop (*editor);

    // The macro panel's list with one row.
    auto& macros = editor->mappingPanel.macroComponent;
    processor->macroMap.setMacroGroup ("Master Volume", "Master Volume", false, processor->macroMap.macroGroups[0]);
    editor->header.macroToggle.triggerClick();
    macros.showToggle.triggerClick();
    ASSERT_TRUE (testsupport::deliverPending());
    editor->resized();
    macros.mapButtons[0]->triggerClick();
    ASSERT_TRUE (testsupport::deliverPending());

    auto* row = dynamic_cast<MacroListComp*> (editor->mappingPanel.listBox.getComponentForRowNumber (0));
    ASSERT_NE (row, nullptr) << "the list shows no row";

    // The pointer resting on the row's minimum box gives the focus to its field.
    row->minimumBox.mouseEnter (testsupport::mouseEventAt (row->minimumBox, { 2.0f, 2.0f }, {}));
    ASSERT_TRUE (row->isParentOf (juce::Component::getCurrentlyFocusedComponent())) << "no field of the row took the focus";

    FocusWhileDeleting focus (*editor);
    editor.reset();

    EXPECT_TRUE (focus.holders.isEmpty()) << "held the keyboard focus while the editor's parts were deleted: "
                                          << focus.holders.joinIntoString (", then ");
}
