// Where the keys go in the program's window and its dialogs: every control
// of every view is clicked as the player clicks it, and whatever holds the
// keys afterwards must show it. The window must be the active one for the
// framework to hand out the keys: on an X server of its own.

#include "../synth_editor/DisplayTestSupport.h"
#include "ProgramWindow.h"

#include "plugincore/editor/MacroComponent.h"
#include "plugincore/editor/PluginEditorBase.h"
#include "plugincore/processor/AudioProcessorBase.h"
#include "support/ActiveWindow.h"
#include "support/PeerInput.h"
#include "support/StandInOpener.h"
#include "support/StagedResources.h"
#include "rui_components/KeysRule.h"
#include "synth_editor/KRSplashScreen.h"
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
/** Every message posted before the call, and every event the X server sent
    before it, delivered; then back to the test at once. `deliverPending`
    runs the loop on in 10 ms steps past its marker, and the window paints
    itself again at each frame the steps pass: the click rows paid more for
    those paints than for everything they check. False when the marker has
    not arrived within `timeoutMs`. Message thread. */
bool deliverQueued (int timeoutMs = 5000)
{
    const auto delivered = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([delivered] { *delivered = true; });
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! *delivered)
    {
        if (juce::Time::getMillisecondCounter() > deadline)
            return false;
        // One round of the loop: what is waiting now, without the 10 ms step.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (0);
    }
    testsupport::deliverDisplayEvents();
    return true;
}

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
        settle();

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
        settle();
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
        settle();

        if (auto* focused = juce::Component::getCurrentlyFocusedComponent())
            focused->giveAwayKeyboardFocus();
    }

    /** What the last step queued delivered: at once for the click rows
        (`quickRows`, once their controls have been found), else with the
        loop's own steps, as every other test here waits. */
    void settle()
    {
        if (quickRows)
            deliverQueued();
        else
            deliverPending();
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
        settle();
        // A menu the click opened answers the keys itself, and draws what
        // they choose; once it has gone, the keys are where the click left them.
        juce::PopupMenu::dismissAllActiveMenus();
        settle();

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
    bool quickRows = false;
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

    // The controls were found with the loop's own steps: pictures and
    // layouts that come on timers settle meanwhile (quicker waits found a
    // few toggles fewer). Each row then starts from the settled window, and
    // its waits need only what its own steps queued.
    quickRows = true;

    // Rows and faults per class, for the planting of faults in each.
    std::map<juce::String, std::pair<int, int>> perKind;
    juce::StringArray unseen;
    for (const auto& row : rows)
    {
        const auto& view = *std::find_if (std::begin (views), std::end (views), [&row] (const View& v) { return row.view == v.name; });
        reset();
        view.open();
        settle();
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

namespace
{
/** The pointer of the window of `component` moved to `position` (in
    `component`) with no button down, as the display hands a move over. */
void hover (juce::Component& component, juce::Point<int> position)
{
    auto* top = component.getTopLevelComponent();
    static juce::int64 time = juce::Time::currentTimeMillis();
    time += 1000;
    top->getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, top->getLocalPoint (&component, position).toFloat(), {},
                                      juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time);
}

/** The middle of what `c`'s parents let the player see of it, on the screen. */
juce::Point<int> middleOnScreen (juce::Component& c)
{
    return c.localPointToGlobal (visibleArea (c, *c.getTopLevelComponent()).getCentre());
}

/** True when what the player sees at the middle of `c` is `c` or a part of it. */
bool showsItself (juce::Component& c)
{
    auto* found = juce::Desktop::getInstance().findComponentAt (middleOnScreen (c));
    return found != nullptr && (found == &c || c.isParentOf (found) || found->isParentOf (&c));
}

void closeSplashes()
{
    for (int i = juce::Desktop::getInstance().getNumComponents(); --i >= 0;)
        if (auto* splash = dynamic_cast<KRSplashScreen*> (juce::Desktop::getInstance().getComponent (i)))
            delete splash;
}
} // namespace

// A control under another view never holds the keys: for each view that can
// cover another (the browser page over the editor, a panel over the display,
// the splash over the window, a dialog over the browser), each kind of
// control beneath it that may hold the keys, and each way the keys get there
// (the pointer over it, a click on it or Tab before the view came over it,
// Tab while it is over it), the keys pressed then change nothing beneath.
TEST_F (ProgramWindow, AControlUnderAnotherViewNeverHoldsTheKeys)
{
    auto& header = editor->header;
    auto pressOn = [] (juce::Component& c) { testsupport::PeerInput::press (c, c.getLocalBounds().getCentre()); };

    struct Cover
    {
        const char* name;
        std::function<void()> before; ///< the view the holders are found in
        std::function<void()> open;   ///< as the player opens the cover
    };
    const Cover covers[] = {
        { "the browser page", [] {}, [&] { pressOn (*header.presetStrip.browseButton); } },
        { "the settings panel", [] {}, [&] { pressOn (header.settingsToggle); } },
        { "the MIDI-learn panel", [] {}, [&] { pressOn (header.midiLearnToggle); } },
        { "the splash", [] {}, [] { KRSplashScreen::show (60.0); } },
        { "the save dialog", [this] { editor->showPresetBrowser (true); }, [this] { editor->showSavePresetDailog(); } },
        { "a message dialog", [this] { editor->showPresetBrowser (true); },
          [this] { editor->processor.reportProblem ("Presets", "A message."); } },
    };

    // What the keys could change beneath the cover: the values, texts and
    // chosen rows of the controls there.
    std::vector<juce::Component*> covered;
    auto beneath = [&covered] {
        juce::String shown;
        for (auto* c : covered)
        {
            if (auto* slider = dynamic_cast<juce::Slider*> (c))
                shown << "|" << slider->getValue();
            if (auto* field = dynamic_cast<juce::TextEditor*> (c))
                shown << "|" << field->getText();
            auto* list = dynamic_cast<juce::ListBox*> (c);
            if (list == nullptr)
                list = c->findParentComponentOfClass<juce::ListBox>();
            if (list != nullptr)
                shown << "|" << list->getSelectedRow() << "/" << list->getNumSelectedRows();
        }
        return shown;
    };

    auto openCover = [&] (const Cover& cover) {
        cover.open();
        deliverPending();
        if (auto* dialog = openDialog())
            displaytest::activateWindowWithoutKeys (*dialog);
        deliverPending();
    };

    auto setUp = [&] (const Cover& cover) {
        closeSplashes();
        reset();
        hover (*window, { 1, 1 });
        cover.before();
        deliverPending();
    };

    // A digit first: a value field being typed into takes it, and Return
    // then sets it.
    const juce::KeyPress keys[] = { juce::KeyPress ('1', {}, '1'), juce::KeyPress (juce::KeyPress::upKey),
                                    juce::KeyPress (juce::KeyPress::downKey),
                                    juce::KeyPress (juce::KeyPress::returnKey), juce::KeyPress (' ', {}, ' '),
                                    juce::KeyPress ('a', {}, 'a') };

    struct Counts
    {
        int rows = 0, failed = 0, notTaken = 0;
    };
    std::map<juce::String, Counts> perWay;
    juce::StringArray faults, rowNames;
    int rowsRun = 0;

    for (const auto& cover : covers)
    {
        // The controls that may hold the keys beneath the open cover, one of
        // each kind, that show themselves before it opens.
        setUp (cover);
        std::vector<juce::Component*> uncovered;
        std::function<void (juce::Component&)> gather = [&] (juce::Component& c) {
            for (auto* child : c.getChildren())
            {
                if (! child->isShowing())
                    continue;
                if (KeysRule::mayHoldTheKeys (*child) && child->getWantsKeyboardFocus() && child != editor->mainComponent.get()
                    && showsItself (*child))
                    uncovered.push_back (child);
                gather (*child);
            }
        };
        gather (*window);
        openCover (cover);
        std::map<juce::String, juce::Component*> holders;
        covered.clear();
        for (auto* c : uncovered)
        {
            if (c->isShowing() && ! showsItself (*c))
            {
                holders.emplace (typeName (*c), c);
                covered.push_back (c);
            }
        }
        EXPECT_FALSE (holders.empty()) << cover.name << " covers no control that may hold the keys";

        // Each way the keys get to a holder; false when it does not take
        // them that way (a text field on hover), and the row is left out.
        using Way = std::function<bool (juce::Component&)>;
        const std::pair<const char*, Way> ways[] = {
            { "the pointer over it, then the cover",
              [&] (juce::Component& h) {
                  hover (h, visibleArea (h, *window).getCentre());
                  const auto took = h.hasKeyboardFocus (true);
                  openCover (cover);
                  return took;
              } },
            { "a click on it, then the cover",
              [&] (juce::Component& h) {
                  testsupport::PeerInput::press (h, visibleArea (h, *window).getCentre());
                  deliverPending();
                  const auto took = h.hasKeyboardFocus (true);
                  openCover (cover);
                  return took;
              } },
            { "Tab to it, then the cover",
              [&] (juce::Component& h) {
                  editor->mainComponent->grabKeyboardFocus();
                  for (int tab = 0; tab < 200 && ! h.hasKeyboardFocus (true); ++tab)
                      testsupport::PeerInput::key (*window, juce::KeyPress (juce::KeyPress::tabKey));
                  const auto took = h.hasKeyboardFocus (true);
                  openCover (cover);
                  return took;
              } },
            { "Tab with the cover open",
              [&] (juce::Component&) {
                  openCover (cover);
                  // From the first control in sight that may hold the keys,
                  // as a click or Tab gave them to it.
                  auto* target = openDialog() != nullptr ? static_cast<juce::Component*> (openDialog()) : window.get();
                  std::function<juce::Component*(juce::Component&)> firstInSight = [&] (juce::Component& c) -> juce::Component* {
                      for (auto* child : c.getChildren())
                      {
                          if (! child->isShowing())
                              continue;
                          if (KeysRule::mayHoldTheKeys (*child) && child->getWantsKeyboardFocus() && showsItself (*child))
                              return child;
                          if (auto* found = firstInSight (*child))
                              return found;
                      }
                      return nullptr;
                  };
                  if (auto* start = firstInSight (*target))
                      start->grabKeyboardFocus();
                  for (int tab = 0; tab < 12; ++tab)
                      testsupport::PeerInput::key (*target, juce::KeyPress (juce::KeyPress::tabKey));
                  return true;
              } },
        };

        for (const auto& [kind, holder] : holders)
        {
            for (const auto& [way, giveKeys] : ways)
            {
                setUp (cover);
                if (! giveKeys (*holder))
                {
                    ++perWay[way].notTaken;
                    continue;
                }

                ++rowsRun;
                const auto was = beneath();
                for (const auto& key : keys)
                {
                    testsupport::PeerInput::key (*window, key);
                    deliverPending();
                }

                juce::String fault;
                if (holder->hasKeyboardFocus (true))
                    fault << kind << " held the keys under the cover; ";
                if (beneath() != was)
                    fault << "the keys changed something beneath";

                EXPECT_TRUE (fault.isEmpty()) << cover.name << " over " << kind << ", " << way << ": " << fault;
                ++perWay[way].rows;
                rowNames.add (juce::String (cover.name) + " | " + kind + " | " + way);
                if (fault.isNotEmpty())
                {
                    ++perWay[way].failed;
                    faults.add (juce::String (cover.name) + " | " + kind + " | " + way + " | " + fault);
                }
            }
        }
    }
    closeSplashes();

    std::cout << "[          ] " << rowsRun << " rows under " << std::size (covers) << " covers\n";
    for (const auto& line : rowNames)
        std::cout << "[   ROW    ] " << line << "\n";
    for (const auto& [way, counts] : perWay)
        std::cout << "[          ] " << way << ": " << counts.rows << " rows, " << counts.failed << " failed ("
                  << counts.notTaken << " controls that do not take the keys that way)\n";
    for (const auto& line : faults)
        std::cout << "[  FAULT   ] " << line << "\n";
}

// Escape closes the save dialog wherever the player clicked last: a click on
// a chip, a list or a button leaves the keys where they were (with the
// dialog), and inside a text field being typed into Escape first leaves the
// field, then closes the dialog.
TEST_F (ProgramWindow, EscapeClosesTheSaveDialogAfterAClickOnAnyOfItsControls)
{
    auto open = [this] {
        reset();
        editor->showSavePresetDailog();
        deliverPending();
        auto* dialog = openDialog();
        if (dialog != nullptr)
            displaytest::activateWindowWithoutKeys (*dialog);
        return dialog;
    };
    // Escape pressed in `dialog`; true once it has closed.
    auto escape = [] (juce::Component& dialog) {
        juce::Component::SafePointer<juce::Component> shown (&dialog);
        testsupport::PeerInput::key (dialog, juce::KeyPress (juce::KeyPress::escapeKey));
        return pumpUntil ([shown] { return shown == nullptr || ! shown->isVisible(); }, 1000);
    };

    std::vector<Row> rows;
    ASSERT_NE (open(), nullptr);
    collect (
        "save dialog", [] { return static_cast<juce::Component*> (openDialog()); }, rows);
    ASSERT_FALSE (rows.empty());

    std::map<juce::String, std::pair<int, int>> perKind;
    for (const auto& row : rows)
    {
        auto* dialog = open();
        ASSERT_NE (dialog, nullptr);
        juce::Component::SafePointer<juce::Component> saveDialog (dialog);
        juce::Component::SafePointer<juce::Component> clicked (dialog->getComponentAt (row.at));
        std::set<juce::Component*> fieldsShown;
        std::function<void (juce::Component&)> findFields = [&] (juce::Component& c) {
            if (dynamic_cast<juce::TextEditor*> (&c) != nullptr && c.isShowing())
                fieldsShown.insert (&c);
            for (auto* child : c.getChildren())
                findFields (*child);
        };
        findFields (*dialog);
        testsupport::PeerInput::press (*dialog, row.at);
        deliverPending();
        juce::PopupMenu::dismissAllActiveMenus();
        deliverPending();
        // A message the click brought up (SAVE with a name taken) goes first.
        if (auto* message = openDialog(); message != nullptr && message != saveDialog.getComponent())
        {
            EXPECT_TRUE (escape (*message)) << "after a click on " << row.control << ": Escape left its message open";
        }
        if (saveDialog == nullptr || ! saveDialog->isVisible())
            continue; // the control closed it (CANCEL, or SAVE)

        ++perKind[row.kind].first;
        juce::String fault;
        const auto typing = dynamic_cast<juce::TextEditor*> (juce::Component::getCurrentlyFocusedComponent()) != nullptr
                         && dialog->isParentOf (juce::Component::getCurrentlyFocusedComponent());
        // Only a click on a field, or on what opens one ("+"), starts typing into it.
        if (auto* holder = juce::Component::getCurrentlyFocusedComponent();
            typing && clicked != nullptr && holder != clicked.getComponent() && ! clicked->isParentOf (holder)
            && fieldsShown.count (holder) > 0)
            fault << "the click handed the keys to " << describe (*holder) << "; ";
        if (typing)
        {
            if (escape (*dialog))
                fault << "the first Escape closed it while a field was typed into; ";
            else if (dynamic_cast<juce::TextEditor*> (juce::Component::getCurrentlyFocusedComponent()) != nullptr)
                fault << "the first Escape left the field holding the keys; ";
        }
        if (saveDialog != nullptr && saveDialog->isVisible() && ! escape (*saveDialog))
            fault << "Escape left the dialog open, the keys with "
                  << (juce::Component::getCurrentlyFocusedComponent() != nullptr ? describe (*juce::Component::getCurrentlyFocusedComponent())
                                                                                 : juce::String ("none"));

        EXPECT_TRUE (fault.isEmpty()) << "after a click on " << row.control << ": " << fault;
        if (fault.isNotEmpty())
            ++perKind[row.kind].second;
    }

    for (const auto& [kind, counts] : perKind)
        std::cout << "[          ] " << kind << ": " << counts.first << " clicked, " << counts.second << " failed\n";
}
