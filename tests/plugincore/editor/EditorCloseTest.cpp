// Closing the editor: what it takes from its parts before they go, and how
// long it waits for the threads that decode its pictures.

#include "ShellEditorFixture.h"

#include "plugincore/editor/MacroListComp.h"
#include "rui_components/LazyPicture.h"
#include "support/MouseEvents.h"
#include "support/OnDesktop.h"
#include "support/StalledFile.h"

#include <atomic>
#include <cstdlib>
#include <cxxabi.h>
#include <map>
#include <memory>
#include <typeinfo>
#include <thread>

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

/** A skinned control whose one picture comes from `file`, asked for at once. */
struct ControlOfOneFile : ResizableImageComponent
{
    ControlOfOneFile (GuiXmlParser& layout, juce::File pictureOf) : ResizableImageComponent ("one file", layout, nullptr), file (std::move (pictureOf))
    {
        requestPictures (false, { 0 });
    }

    juce::File pictureFile (int, bool) const override { return file; }

    const juce::File file;
};

/** A panel with controls beside the layout's, each showing one file. */
struct PanelWithMoreControls : TestPanel
{
    PanelWithMoreControls (KRPluginCore::AudioProcessorBase& p, const std::vector<juce::File>& files) : TestPanel (p, panelPicture())
    {
        for (const auto& file : files)
            more.push_back (std::make_unique<ControlOfOneFile> (p.guiXmlParser, file));
    }

    std::vector<std::unique_ptr<ControlOfOneFile>> more;
};

/** The first bytes of a PNG picture with an alpha channel: its signature
    and header chunk, all the program reads before it decodes. */
juce::MemoryBlock pictureHeader (int width, int height)
{
    juce::MemoryOutputStream png;
    juce::PNGImageFormat().writeImageToStream (juce::Image (juce::Image::ARGB, width, height, true), png);
    return { png.getData(), 8 + 8 + 13 };
}

juce::File scratchFile (const juce::String& name)
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (name);
}

double millisecondsTaken (const std::function<void()>& work)
{
    const auto start = juce::Time::getMillisecondCounterHiRes();
    work();
    return juce::Time::getMillisecondCounterHiRes() - start;
}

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

// Each control waits for its own picture loader as it goes, up to the
// loader's bound; with every control's pictures on storage that does not
// answer, that bound came once per control (and the panel has about 180).
TEST_F (EditorClose, WaitsForStuckPictureLoadersOneBoundInAllNotOnePerControl)
{
    const auto header = pictureHeader (20, 20);
    std::vector<std::unique_ptr<testsupport::StalledFile>> stalled;
    std::vector<juce::File> files;

    for (int i = 0; i < 3; ++i)
    {
        // The decoder reads the signature's first bytes, then waits for more.
        stalled.push_back (std::make_unique<testsupport::StalledFile> (scratchFile ("stalled-" + juce::String (i) + ".png")));
        ASSERT_TRUE (stalled.back()->created && stalled.back()->holdOpenWith (header.getData(), 2));
        files.push_back (stalled.back()->file);
    }

    open (std::make_unique<PanelWithMoreControls> (*processor, files));
    const auto allStuck = [&stalled] { return std::all_of (stalled.begin(), stalled.end(), [] (const auto& s) { return s->hasBeenRead(); }); };
    ASSERT_TRUE (pumpUntil (allStuck, 30000)) << "not every loader reached its file";

    const auto closeMs = millisecondsTaken ([this] { editor.reset(); });

    EXPECT_GE (closeMs, KRPluginCore::PluginEditorBase::closeTimeoutMs - 100.0) << "the loaders were not stuck: nothing was tested";
    EXPECT_LT (closeMs, 2.0 * KRPluginCore::PluginEditorBase::closeTimeoutMs) << "the close waited one bound per control";
}

// The panel picture decodes on a thread of its own while the editor is built;
// a quit in the editor's first moments destroyed the framework's objects
// (the picture formats, the image cache) under a decode nobody waited for.
TEST_F (EditorClose, WaitsForAPictureStillDecodingInTheBackground)
{
    const auto header = pictureHeader (300, 130);
    testsupport::StalledFile stalled (scratchFile ("panel.png"));
    ASSERT_TRUE (stalled.created && stalled.holdOpenWith (header.getData(), header.getSize()));

    // The header is read at once; the decoding thread then waits for the rest.
    open (std::make_unique<TestPanel> (*processor, LazyPicture::decodingInBackground (stalled.file)));
    ASSERT_EQ (editor->mainComponent->getDesignArea(), juce::Rectangle<float> (300.0f, 130.0f)) << "the header was not read";

    // The rest of the file comes a moment after the close has begun.
    std::atomic<bool> closing { false }, released { false };
    std::thread storage ([&] {
        while (! closing)
            std::this_thread::yield();

        std::this_thread::sleep_for (std::chrono::milliseconds (500));
        // Marked first: the decode, and so the close, may end before
        // release() returns.
        released = true;
        stalled.release();
    });

    closing = true;
    const auto closeMs = millisecondsTaken ([this] { editor.reset(); });
    const auto endedAfterRelease = released.load();
    storage.join();

    EXPECT_TRUE (endedAfterRelease) << "the close ended after " << closeMs << " ms, while the picture was still decoding";
    EXPECT_LT (closeMs, (double) KRPluginCore::PluginEditorBase::closeTimeoutMs) << "the decode ended, but the close waited on";
}
