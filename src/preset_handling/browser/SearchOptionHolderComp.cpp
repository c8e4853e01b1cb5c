/*
 * Shows a family's options as toggle chips, rebuilt by updateButtonsUI from options(): the store's
 * built-in and user lists for genres, styles and characteristics, the store's typeMap entry under
 * the title for subtypes, or text the owner supplies. resized wraps the chips into rows of 25, and
 * getRequiredHeight repeats that wrapping so a holder can size the pane before laying it out. The
 * add button opens an entry field; commitEntry passes its text to addNewOptions, which extends the
 * store's user list and marks the text to come on at the next rebuild. A right click on a user
 * option offers "Delete", which rewrites the user file. SearchOptionHolderViewport puts one pane
 * in a vertically scrolling viewport.
 */
#include "preset_handling/browser/SearchOptionHolderComp.h"

#include "preset_handling/browser/OptionStrings.h"
#include "preset_handling/browser/PresetBrowser.h"
#include "preset_handling/store/KRPresetHandler.h"
#include "rui_components/KRFonts.h"
#include "rui_components/SkinPictures.h"

namespace
{
/** Where the store keeps a family's options, and the file that holds the
        user's. Null lists for the families without user options. */
struct FamilyLists
{
    // builtIn is only read; user points into the store, so an edit through it changes the store's
    // own list.
    const juce::String* builtIn = nullptr;
    juce::String* user = nullptr;
    const char* fileName = nullptr;
};

// Subtypes and owner-supplied panes get all three null, so every caller tests lists.user before
// using them.
FamilyLists listsOf (KRPresetHandler& store, SearchStyleOption family)
{
    switch (family)
    {
        case SearchStyleOption::genres: return { &store.defaultGenres, &store.userGenres, "presetStylesGenres" };
        case SearchStyleOption::characteristics: return { &store.defaultCharacteristics, &store.userCharacteristics, "presetStylesCharacteristics" };
        case SearchStyleOption::styles: return { &store.defaultStyles, &store.userStyles, "presetStyles" };
        case SearchStyleOption::subtypes:
        case SearchStyleOption::ownerSupplied: break;
    }

    return {};
}

/** The filter family of a pane's options; owner-supplied panes are told. */
FilterFamily filterFamilyFor (SearchStyleOption family)
{
    // Subtypes and owner-supplied panes fall back to type; an owner-supplied pane may give each
    // chip its own family through ownerFamilies.
    switch (family)
    {
        case SearchStyleOption::genres: return FilterFamily::genre;
        case SearchStyleOption::characteristics: return FilterFamily::characteristic;
        case SearchStyleOption::styles: return FilterFamily::style;
        case SearchStyleOption::subtypes:
        case SearchStyleOption::ownerSupplied: break;
    }

    return FilterFamily::type;
}

/** Splits at every "|", keeping empty pieces. */
juce::StringArray tokensOf (const juce::String& text)
{
    return juce::StringArray::fromTokens (text, "|", {});
}
}

SearchOptionHolderComp::SearchOptionHolderComp (SearchStyleOption optionFamily, const juce::String& title,
                                                KRPresetHandler* presetStore, bool showAddButton, bool showIcon,
                                                PresetBrowser* owner)
    : store (presetStore),
      family (optionFamily),
      titleLabel (std::make_unique<KRLabel> (juce::String(), juce::String())),
      ownerBrowser (owner),
      showsAddButton (showAddButton),
      entryFont (rui_components::KRFonts::getMyriadProFont()),
      filterFamily (filterFamilyFor (optionFamily)),
      showsIcon (showIcon)
{
    // The title is more than a caption: a subtypes pane looks its options up in typeMap by it, and
    // the icon's file name is built from it.
    titleLabel->setText (title, juce::dontSendNotification);
    titleLabel->setJustificationType (juce::Justification::centredLeft);
    addAndMakeVisible (*titleLabel);

    // The add button never stays on; it only opens the entry field.
    addButton.setClickingTogglesState (false);
    addButton.justification = juce::Justification::centred;
    addButton.addListener (this);

    entryField.setFont (entryFont);
    entryField.setInputRestrictions (16);
    entryField.setPopupMenuEnabled (false);
    entryField.addListener (this);

    // The first chips exist before the add button, entry field and icon, so
    // those paint on top of them.
    updateButtonsUI (false, {});

    // Both are added hidden: the entry field shows only after the add button is pressed, and the
    // add button and icon show only as the constructor's flags say.
    addChildComponent (addButton);
    addButton.setVisible (showsAddButton);
    addChildComponent (entryField);
    addChildComponent (icon);
    icon.setVisible (showsIcon);

    if (showsIcon)
    {
        const auto file = SkinPictures::resolve ("Images/PresetBrowser/" + title + "_icon.png");

        if (file.existsAsFile())
            icon.setImage (juce::ImageCache::getFromFile (file), juce::RectanglePlacement::centred);
    }
}

SearchOptionHolderComp::~SearchOptionHolderComp() = default;

// The user list keeps a "|" before each entry (see addNewOptions and removeUserOption), so it is
// appended straight onto the built-in text.
juce::StringArray SearchOptionHolderComp::options() const
{
    juce::String text;

    switch (family)
    {
        case SearchStyleOption::subtypes:
            // A title the map does not hold gives an empty pane.
            if (store->typeMap.contains (titleLabel->getText()))
                text = store->typeMap[titleLabel->getText()].joinIntoString ("|");
            break;

        case SearchStyleOption::genres:
        case SearchStyleOption::characteristics:
        case SearchStyleOption::styles:
        {
            const auto lists = listsOf (*store, family);
            text = *lists.builtIn + *lists.user;
            break;
        }

        case SearchStyleOption::ownerSupplied:
            text = ownerOptions;
            break;
    }

    return optionstrings::split (text);
}

FilterFamily SearchOptionHolderComp::filterFamilyOf (int index) const
{
    // An index past ownerFamilies falls back to the pane's own family.
    return family == SearchStyleOption::ownerSupplied && juce::isPositiveAndBelow (index, ownerFamilies.size()) ? ownerFamilies[index]
                                                                                                                : filterFamily;
}

void SearchOptionHolderComp::updateButtonsUI (bool resize, juce::StringArray selected)
{
    // Without a list, what was on stays on: the same text of the same family
    // (a drop-down may offer one text as a genre and as a style).
    juce::Array<FilterOption> wereOn;

    // Read before the chips are rebuilt below, which replaces every one of them; the comparison is
    // by text and family.
    if (selected.isEmpty())
        for (auto* item : items)
            if (item->getToggleState())
                wereOn.add (item->option());

    items.clear();
    const auto texts = options();

    for (int i = 0; i < texts.size(); ++i)
    {
        const auto& option = texts[i];
        auto* item = items.add (new Item (option, {}));
        item->family = filterFamilyOf (i);
        addAndMakeVisible (item);
        item->addListener (this);

        // A just-added option comes on once and is then forgotten, so a later rebuild keeps it
        // only as an ordinary chip that was on.
        if (pendingOption.isNotEmpty() && option == pendingOption)
        {
            item->setToggleState (true, juce::dontSendNotification);
            pendingOption.clear();
        }
        else if (selected.contains (option) || wereOn.contains (item->option()))
        {
            item->setToggleState (true, juce::dontSendNotification);
        }
    }

    // The constructor and commitEntry pass false, as they leave the layout to the component's own
    // sizing or to fitHeightAfter.
    if (resize)
        resized();
}

// pendingOption is set before any test, so an option already listed, or one typed into a family
// without user options, still comes on at the next rebuild. Returns false only when the store
// refuses the change; the match is case-insensitive, so "deep" adds nothing when "Deep" is listed.
bool SearchOptionHolderComp::addNewOptions (const juce::String& option)
{
    pendingOption = option;

    const auto lists = listsOf (*store, family);

    if (lists.user == nullptr)
        return true;

    // Empty pieces are kept, so an empty entry finds one and adds nothing.
    for (const auto& existing : tokensOf (*lists.builtIn + "|" + *lists.user))
        if (existing.equalsIgnoreCase (option))
            return true;

    // The store refuses (and says why) when the file it could not read at
    // start cannot be kept aside first.
    if (! store->prepareUserOptionsChange (lists.fileName))
    {
        pendingOption.clear();
        return false;
    }

    *lists.user += "|" + option;
    return true;
}

// An exact, case-sensitive match against the user entries; built-in options are never offered for
// deletion.
bool SearchOptionHolderComp::isUserOption (const juce::String& option) const
{
    const auto lists = listsOf (*store, family);
    return lists.user != nullptr && tokensOf (*lists.user).contains (option);
}

void SearchOptionHolderComp::removeUserOption (const juce::String& option)
{
    const auto lists = listsOf (*store, family);

    // A refused change leaves the list, the file and the chips as they were.
    if (lists.user == nullptr || ! store->prepareUserOptionsChange (lists.fileName))
        return;

    // Whole entries only: removing "Deep" keeps "Deeper".
    auto entries = tokensOf (*lists.user);
    // Every exact copy goes. For example, "|Deep|Deeper" splits into "", "Deep" and "Deeper",
    // which leaves "Deeper" once the empty piece is dropped, and is stored as "|Deeper".
    entries.removeString (option);
    entries.removeEmptyStrings (false);

    *lists.user = entries.isEmpty() ? juce::String() : "|" + entries.joinIntoString ("|");

    // A failed write is only logged: the list in memory has already changed.
    if (auto written = KRPresetHandler::writeToUserOutputFile (lists.fileName, *lists.user); written.failed())
        juce::Logger::writeToLog (written.getErrorMessage());

    // The height is taken before the rebuild, so fitHeightAfter can tell whether the pane's bounds
    // must change.
    const int before = getRequiredHeight (getWidth());
    updateButtonsUI (true, {});
    fitHeightAfter (before);
}

// Each text is followed by the separator, the last one too: "Deep" and "Warm" give "Deep|Warm|",
// and no chip on gives "".
juce::String SearchOptionHolderComp::getSelectedItemsText (const juce::String& separator) const
{
    juce::String text;

    for (auto* item : items)
        if (item->getToggleState())
            text << item->getButtonText() << separator;

    return text;
}

//==============================================================================
int SearchOptionHolderComp::getRequiredHeight (int width) const
{
    // Without chips, the icon still needs its 70; otherwise only a 10 strip remains.
    if (items.isEmpty())
        return showsIcon ? 70 : 10;

    // Measured 10 narrower than resized lays out, so this wraps no later than the layout does.
    const int available = width - iconOffset() - 10;
    // The add button follows the last chip, so its width counts only there: at 300 available it is
    // (int) (9.9 + 5) = 14.
    const int addWidth = showsAddButton ? (int) ((float) available * 0.033f + 5.0f) : 0;
    // 55 covers the title and the first row of chips; each wrap adds a row of 25, the same pitch
    // resized uses.
    int height = 55;
    int remaining = available;

    for (int i = 0; i < items.size(); ++i)
    {
        // The same advance resized uses: text width plus 13.
        const int advance = Item::textWidth (items[i]->font, items[i]->getButtonText()) + 13;
        const int need = advance + (i == items.size() - 1 ? addWidth : 0);

        if (need > remaining)
        {
            height += 25;
            remaining = available;
        }

        remaining -= advance;
    }

    return height;
}

void SearchOptionHolderComp::resized()
{
    const int offset = iconOffset();

    // The icon sits 10 above the pane's top and spreads over the start of the title row.
    if (showsIcon)
        icon.setBounds (0, -10, 60, 60);

    // With no chips, the title is as tall as the icon offset; its font height is 15% of its 100
    // width, so 15.
    titleLabel->setBounds (offset, 0, 100, items.isEmpty() ? offset : 20);
    titleLabel->applyFontHeight ((float) titleLabel->getWidth() * 0.15f);

    const int available = getWidth() - offset;
    const int addWidth = showsAddButton ? (int) ((float) available * 0.033f + 5.0f) : 0;
    int x = offset + 5, y = 25, remaining = available;

    for (int i = 0; i < items.size(); ++i)
    {
        auto* item = items[i];
        const int w = Item::textWidth (item->font, item->getButtonText());
        const int need = w + 13 + (i == items.size() - 1 ? addWidth : 0);

        if (need > remaining)
        {
            y += 25;
            x = offset + 5;
            remaining = available;
        }

        // A chip is its text width plus 8, but the advance is plus 13, which leaves 5 between
        // chips.
        item->setBounds (x, y, w + 8, 20);
        x += w + 13;
        remaining -= w + 13;
    }

    // The add button sits just after the last chip; with no chips it takes the first chip's place.
    addButton.setBounds (x, y, addWidth, 20);
}

// A changed height goes through setBounds, which lays the pane out again; an unchanged one needs
// resized() called directly.
void SearchOptionHolderComp::fitHeightAfter (int heightBefore)
{
    const int after = getRequiredHeight (getWidth());

    if (after == heightBefore)
        resized();
    else
        setBounds (getX(), getY(), getWidth(), after);
}

//==============================================================================
void SearchOptionHolderComp::buttonClicked (juce::Button* button)
{
    // From now on this button acts as soon as it is pressed.
    button->setTriggeredOnMouseDown (true);

    // Opens an empty entry field over the add button, a tenth of the pane's width wide.
    if (button == &addButton)
    {
        entryField.setText ({}, juce::dontSendNotification);
        entryField.setBounds (addButton.getX(), addButton.getY(), (int) (0.1f * (float) getWidth()), addButton.getHeight());
        entryField.setVisible (true);
        entryField.setCaretVisible (true);
        // Only a field on screen can take the keyboard focus (the pane may be
        // driven before its window shows).
        if (entryField.isShowing())
            entryField.grabKeyboardFocus();
        return;
    }

    const auto text = button->getButtonText();
    // The right button is read from the current modifiers, as a click carries no event here.
    const bool rightClick = juce::ModifierKeys::getCurrentModifiers().isRightButtonDown();

    // Only chips are reported, with their new state; the add button fails the cast.
    if (auto* item = dynamic_cast<Item*> (button); item != nullptr && ownerBrowser != nullptr)
        ownerBrowser->optionChipToggled (item->option(), button->getToggleState());

    if (rightClick && isUserOption (text))
    {
        juce::PopupMenu menu;
        menu.addItem (1, "Delete");
        // The menu answers later, when the pane may be gone; the SafePointer is then null and
        // nothing is removed.
        juce::Component::SafePointer<SearchOptionHolderComp> pane (this);

        menu.showMenuAsync (juce::PopupMenu::Options(), [pane, text] (int result) {
            if (result == 1 && pane != nullptr)
                pane->removeUserOption (text);
        });
    }
}

// Returns what addNewOptions returned, so callers can stop at a refused entry. The rebuild comes
// before the field is hidden, so the new chip is placed before the height is compared.
bool SearchOptionHolderComp::commitEntry()
{
    const int before = getRequiredHeight (getWidth());
    const bool taken = addNewOptions (entryField.getText().trim());
    updateButtonsUI (false, {});
    entryField.setVisible (false);
    fitHeightAfter (before);
    return taken;
}

// Escape commits the typed text just as Return does; it does not throw the entry away.
void SearchOptionHolderComp::textEditorReturnKeyPressed (juce::TextEditor&) { commitEntry(); }
void SearchOptionHolderComp::textEditorEscapeKeyPressed (juce::TextEditor&) { commitEntry(); }

void SearchOptionHolderComp::textEditorFocusLost (juce::TextEditor&)
{
    // Only while it is open: hiding it after a commit loses the focus too.
    if (! entryField.isVisible())
        return;

    // Losing the focus hides the field without adding its text; the next press on the add button
    // clears it.
    entryField.setVisible (false);
    resized();
}

//==============================================================================
SearchOptionHolderViewport::SearchOptionHolderViewport (SearchStyleOption family, const juce::String& title,
                                                        KRPresetHandler* store, bool, bool)
    : pane (family, title, store, true, false)
{
    // The pane is always built with its add button and without an icon, whatever the last two
    // flags say.
    addAndMakeVisible (pane);
    addAndMakeVisible (viewport);
    // Not owned by the viewport, as the pane is a member of this holder.
    viewport.setViewedComponent (&pane, false);
}

SearchOptionHolderViewport::~SearchOptionHolderViewport() = default;

void SearchOptionHolderViewport::resized()
{
    viewport.setBounds (getLocalBounds());
    // The pane takes 10 less than the viewport's visible width and its required height at that
    // width, so only vertical scrolling is needed.
    const int width = viewport.getMaximumVisibleWidth() - 10;
    pane.setBounds (pane.getX(), pane.getY(), width, pane.getRequiredHeight (width));
}

void SearchOptionHolderViewport::updateButtonsUI (bool, juce::StringArray selected)
{
    // The pane is always laid out again, whatever the first argument says.
    pane.updateButtonsUI (true, selected);
}
