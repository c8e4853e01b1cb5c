// Where the keys go in the program's window and its dialogs: every control
// of every view is clicked as the player clicks it, and whatever holds the
// keys afterwards must show it. The window must be the active one for the
// framework to hand out the keys: on an X server of its own.

#include "../synth_editor/DisplayTestSupport.h"
#include "ProgramWindow.h"

#include "plugincore/editor/MacroComponent.h"
#include "plugincore/editor/PluginEditorBase.h"
#include "plugincore/processor/AudioProcessorBase.h"
#include "support/PeerInput.h"
#include "support/StandInOpener.h"
#include "support/StagedResources.h"
#include "synth_editor/PluginEditor.h"

#include <gtest/gtest.h>

#include <cxxabi.h>
#include <functional>
#include <map>
#include <memory>
#include <set>

namespace states = KRBaseGuiStates;
using displaytest::deliverPending;
using displaytest::pumpUntil;

namespace
{
juce::String typeName (const juce::Component& c)
{
    int status = 0;
    std::unique_ptr<char, void (*) (void*)> name (abi::__cxa_demangle (typeid (c).name(), nullptr, nullptr, &status), std::free);
    return status == 0 ? juce::String (name.get()) : juce::String (typeid (c).name());
}

/** The part of `c` its parents let the player see, in its own coordinates. */
juce::Rectangle<int> visibleArea (juce::Component& c, juce::Component& root)
{
    auto area = c.getLocalBounds();
    for (auto* p = &c; p != &root; p = p->getParentComponent())
        area = area.getIntersection (c.getLocalArea (p->getParentComponent(), p->getParentComponent()->getLocalBounds()));
    return area;
}

/** The kind of control `c` is, or is part of: the rows' classes. */
juce::String kindOf (juce::Component& c)
{
    if (auto* button = dynamic_cast<juce::Button*> (&c))
        return button->getClickingTogglesState() ? "toggle" : "button";
    if (dynamic_cast<juce::TextEditor*> (&c) != nullptr)
        return "text field";
    if (c.findParentComponentOfClass<juce::ComboBox>() != nullptr || dynamic_cast<juce::ComboBox*> (&c) != nullptr)
        return "drop-down box";
    if (c.findParentComponentOfClass<juce::Slider>() != nullptr || dynamic_cast<juce::Slider*> (&c) != nullptr)
        return "slider or number box";
    if (dynamic_cast<juce::Label*> (&c) != nullptr)
        return "label";
    if (c.findParentComponentOfClass<juce::ListBox>() != nullptr || dynamic_cast<juce::ListBox*> (&c) != nullptr)
        return "list or table";
    if (dynamic_cast<juce::Viewport*> (&c) != nullptr || dynamic_cast<juce::ScrollBar*> (&c) != nullptr)
        return "scrolling view";
    return "other (faces, pictures, panels)";
}

/** One control clicked: the view it was found in and where it lies. */
struct Row
{
    juce::String view;
    juce::String kind;
    juce::String control;
    std::function<juce::Component*()> root;
    juce::Point<int> at; ///< the middle of what the player sees of it, in the root
    juce::String type;
};

/** Keeps `picture` as "<name>.png" in the test program's screenshot folder. */
void keepPicture (const juce::Image& picture, const juce::String& name)
{
    const auto file = juce::File (VELMORA_TEST_SCREENSHOTS_DIR).getChildFile (name + ".png");
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::FileOutputStream out (file);
    EXPECT_TRUE (out.openedOk() && juce::PNGImageFormat().writeImageToStream (picture, out));
}

struct ProgramWindow : ::testing::Test
{
    void SetUp() override
    {
        if (juce::Desktop::getInstance().getDisplays().displays.isEmpty())
            GTEST_SKIP() << "no display";
        if (! resources.available)
            GTEST_SKIP() << "no staged resources at " << resources.staged.getFullPathName();

        window = testsupport::makeProgramWindow (audio);
        processor = window->getPluginHolder()->getProcessor();
        editor = dynamic_cast<VelmoraAudioProcessorEditor*> (processor->getActiveEditor());
        ASSERT_NE (editor, nullptr);

        // A learned controller and a macro mapping give both mapping lists a row.
        auto& synth = editor->processor;
        synth.midiMap.midiAssignments = { { 1, 74, "Filter1 Frequency" } };
        synth.midiMap.rewriteTrees();

        window->setVisible (true);
        ASSERT_TRUE (displaytest::activateWindowWithoutKeys (*window)) << "the window never became the active one";
        bounds = window->getBounds();
        closeButton = window->getCloseButton();
        processor->getStateInformation (startState);

        names = { { editor->header.presetStrip.favouriteButton.get(), "the favourite star" },
                  { editor->header.presetStrip.browseButton.get(), "the preset browser button" },
                  { editor->header.presetStrip.saveButton.get(), "the save button" },
                  { &editor->header.presetStrip.previousButton, "the step back arrow" },
                  { &editor->header.presetStrip.nextButton, "the step on arrow" },
                  { &editor->header.settingsToggle, "the settings gear" },
                  { &editor->header.macroToggle, "the macro button" },
                  { &editor->header.midiLearnToggle, "the MIDI-learn button" },
                  { &editor->header.donateButton, "DONATE" } };
    }

    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
        deliverPending();
        window.reset();
        deliverPending();
    }

    /** The window as each row starts: no menu, no dialog, no panel, the
        browser hidden, the sound as at the start, nothing holding the keys. */
    void reset()
    {
        juce::PopupMenu::dismissAllActiveMenus();
        juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
        deliverPending();

        if (window->getBounds() != bounds)
            window->setBounds (bounds);

        auto& header = editor->header;
        header.macroComponent.showToggle.setToggleState (false, juce::sendNotificationSync);
        editor->setGuiState (states::Default);

        // The browser page as it first shows: all presets, in name order from
        // the top, nothing searched for or chosen.
        auto& browser = editor->presetBrowser;
        browser.searchBox.setText ({}, true);
        browser.clearButton->triggerClick();
        browser.leftPanel.exploreButton->triggerClick();
        deliverPending();
        browser.showListBox();
        browser.presetTable->table.getHeader().setSortColumnId (2, true);
        browser.presetTable->table.setVerticalPosition (0.0);
        editor->showPresetBrowser (false);
        header.settingsToggle.setToggleState (false, juce::dontSendNotification);
        if (editor->settingsPanel != nullptr)
            editor->settingsPanel->setVisible (false);

        // The sound and its mappings as at the start, and the panel brought
        // up to them as a preset load brings it (the page it shows among the
        // rest).
        juce::MemoryBlock now;
        processor->getStateInformation (now);
        if (now != startState)
        {
            processor->setStateInformation (startState.getData(), (int) startState.getSize());
            editor->processor.presetChangedValue = ! static_cast<bool> (editor->processor.presetChangedValue.getValue());
        }

        editor->resized();
        deliverPending();

        if (auto* focused = juce::Component::getCurrentlyFocusedComponent())
            focused->giveAwayKeyboardFocus();
    }

    static juce::DialogWindow* openDialog()
    {
        for (int i = juce::Desktop::getInstance().getNumComponents(); --i >= 0;)
            if (auto* dialog = dynamic_cast<juce::DialogWindow*> (juce::Desktop::getInstance().getComponent (i)))
                return dialog;
        return nullptr;
    }

    /** What the player would call `c`. */
    juce::String describe (juce::Component& c)
    {
        for (auto* p = &c; p != nullptr; p = p->getParentComponent())
            if (auto found = names.find (p); found != names.end())
                return found->second;

        juce::String text = typeName (c);
        if (auto* button = dynamic_cast<juce::Button*> (&c); button != nullptr && button->getButtonText().isNotEmpty())
            text << " \"" << button->getButtonText() << "\"";
        else if (auto* label = dynamic_cast<juce::Label*> (&c); label != nullptr && label->getText().isNotEmpty())
            text << " \"" << label->getText() << "\"";
        else if (c.getName().isNotEmpty())
            text << " \"" << c.getName() << "\"";

        // The nearest named or telling ancestors, for where it is.
        juce::StringArray where;
        for (auto* p = c.getParentComponent(); p != nullptr && where.size() < 3; p = p->getParentComponent())
        {
            const auto type = typeName (*p);
            if (! type.startsWith ("juce::"))
                where.add (type);
        }
        return text + (where.isEmpty() ? juce::String() : " in " + where.joinIntoString (" in "));
    }

    /** Every control of `root` the player can click (its middle is its own),
        not clicked in an earlier view. The window's close button, which
        ends the program, is left out. */
    void collect (const juce::String& view, std::function<juce::Component*()> rootOf, std::vector<Row>& rows)
    {
        auto* root = rootOf();
        ASSERT_NE (root, nullptr) << view;
        std::function<void (juce::Component&)> walk = [&] (juce::Component& c) {
            for (auto* child : c.getChildren())
            {
                if (! child->isShowing())
                    continue;

                const auto area = visibleArea (*child, *root);
                if (! area.isEmpty() && ! seen.count (child) && child != closeButton
                    && root->getComponentAt (root->getLocalPoint (child, area.getCentre())) == child)
                {
                    seen.insert (child);
                    rows.push_back ({ view, kindOf (*child), describe (*child), rootOf, root->getLocalPoint (child, area.getCentre()), typeName (*child) });
                }

                walk (*child);
            }
        };
        walk (*root);
    }

    /** Clicks the row's control; an empty text when whatever then holds the
        keys shows it, else what went wrong. */
    juce::String click (const Row& row)
    {
        auto* root = row.root();
        if (root == nullptr)
            return "its view could not be opened again";

        auto* control = root->getComponentAt (row.at);
        if (control == nullptr || typeName (*control) != row.type)
            return "it is no longer where it was: " + (control == nullptr ? juce::String ("nothing") : typeName (*control)) + " is";

        testsupport::PeerInput::press (*root, row.at);
        deliverPending();
        // A menu the click opened answers the keys itself, and draws what
        // they choose; once it has gone, the keys are where the click left them.
        juce::PopupMenu::dismissAllActiveMenus();
        deliverPending();

        auto* holder = juce::Component::getCurrentlyFocusedComponent();
        if (holder == nullptr || holder == holder->getTopLevelComponent() || holder == editor->mainComponent.get())
            return {};

        const auto who = holder == control ? juce::String ("it") : describe (*holder);
        if (! holder->isShowing())
            return who + " held the keys out of sight";

        // Whatever holds the keys shows it: its surroundings look different
        // without them.
        auto* top = holder->getTopLevelComponent();
        const auto area = top->getLocalArea (holder, holder->getLocalBounds()).expanded (12).getIntersection (top->getLocalBounds());
        if (area.isEmpty())
            return who + " held the keys out of sight, at " + top->getLocalArea (holder, holder->getLocalBounds()).toString() + " in " + typeName (*top);
        const auto withKeys = top->createComponentSnapshot (area);
        holder->giveAwayKeyboardFocus();
        const auto withoutKeys = top->createComponentSnapshot (area);

        if (displaytest::samePixels (withKeys, withoutKeys))
            return who + " held the keys unseen";

        // A picture of each kind of mark, for a person to look at.
        if (pictured.insert (typeName (*holder)).second)
            keepPicture (withKeys, row.view + " - " + typeName (*holder).replace ("::", "-"));

        return {};
    }

    testsupport::StagedResources resources { juce::File (VELMORA_TEST_RESOURCES_DIR) };
    testsupport::AsTheStandaloneProgram standalone;
    testsupport::FakeAudioSystem audio;
    // The donate button and the preset menu's folder item would otherwise
    // start a real browser or file manager on the test's display.
    testsupport::StandInOpener opener;
    std::unique_ptr<KRStandaloneFilterWindow> window;
    juce::AudioProcessor* processor = nullptr;
    VelmoraAudioProcessorEditor* editor = nullptr;
    juce::Rectangle<int> bounds;
    juce::Component* closeButton = nullptr;
    juce::MemoryBlock startState;
    std::map<juce::Component*, juce::String> names;
    std::set<juce::Component*> seen;
    std::set<juce::String> pictured;
};

} // namespace

// The views: the window as it starts, the browser page and its option lists,
// the search box's suggestions, the settings, macro and MIDI-learn panels,
// the macro panel's master mode, the save dialog and a message dialog.
TEST_F (ProgramWindow, EveryControlOfEveryViewHoldsTheKeysOnlyWhereItShowsIt)
{
    auto& header = editor->header;
    auto& browser = editor->presetBrowser;
    auto inWindow = [this] { return window.get(); };
    auto inDialog = [] { return static_cast<juce::Component*> (openDialog()); };

    struct View
    {
        const char* name;
        std::function<void()> open;
        std::function<juce::Component*()> root;
    };
    const View views[] = {
        { "window", [] {}, inWindow },
        { "browser", [this] { editor->showPresetBrowser (true); }, inWindow },
        { "browser types", [&] { editor->showPresetBrowser (true); browser.typeButton->triggerClick(); }, inWindow },
        { "browser styles", [&] { editor->showPresetBrowser (true); browser.styleButton->triggerClick(); }, inWindow },
        { "browser banks", [&] { editor->showPresetBrowser (true); browser.bankButton->triggerClick(); }, inWindow },
        { "browser bank list", [&] { editor->showPresetBrowser (true); browser.leftPanel.banksButton->triggerClick(); }, inWindow },
        { "search suggestions",
          [&] {
              editor->showPresetBrowser (true);
              browser.searchBox.grabKeyboardFocus();
              browser.searchBox.setText ("a", true);
          },
          inWindow },
        { "settings panel", [&] { header.settingsToggle.triggerClick(); }, inWindow },
        { "macro panel", [&] { header.macroToggle.triggerClick(); }, inWindow },
        { "macro master mode", [&] { header.macroToggle.triggerClick(); header.macroComponent.showToggle.triggerClick(); }, inWindow },
        { "MIDI-learn panel", [&] { header.midiLearnToggle.triggerClick(); }, inWindow },
        { "save dialog", [this] { editor->showSavePresetDailog(); }, inDialog },
        { "message dialog", [this] { editor->processor.reportProblem ("Presets", "A message."); }, inDialog },
    };

    // Each view opened once before its controls are found: the page's first
    // suggestions wrap a little wider than all later ones, which the rows meet.
    std::vector<Row> rows;
    for (const auto& view : views)
    {
        for (int opening = 0; opening < 2; ++opening)
        {
            reset();
            view.open();
            deliverPending();
        }
        if (auto* dialog = openDialog())
        {
            ASSERT_TRUE (displaytest::activateWindowWithoutKeys (*dialog)) << view.name << ": the dialog never became the active window";
        }
        collect (view.name, view.root, rows);
    }

    // Rows and faults per class, for the planting of faults in each.
    std::map<juce::String, std::pair<int, int>> perKind;
    juce::StringArray unseen;
    for (const auto& row : rows)
    {
        const auto& view = *std::find_if (std::begin (views), std::end (views), [&row] (const View& v) { return row.view == v.name; });
        reset();
        view.open();
        deliverPending();
        if (auto* dialog = openDialog())
            displaytest::activateWindowWithoutKeys (*dialog);

        const auto fault = click (row);

        EXPECT_TRUE (fault.isEmpty()) << row.view << ": a click on " << row.control << ": " << fault;
        ++perKind[row.kind].first;
        if (fault.isNotEmpty())
        {
            ++perKind[row.kind].second;
            unseen.add (row.view + " | " + row.kind + " | " + row.control + " | " + fault);
        }
    }

    std::cout << "[          ] " << rows.size() << " controls clicked in " << std::size (views) << " views\n";
    for (const auto& [kind, counts] : perKind)
        std::cout << "[          ] " << kind << ": " << counts.first << " clicked, " << counts.second << " failed\n";
    for (const auto& line : unseen)
        std::cout << "[  FAULT   ] " << line << "\n";
}
