/*
 * Builds the whole browser page and keeps it in step with the preset store. The left panel, centre
 * and details column split the width 20/60/20. The search row stays at the top of the centre, and
 * the three view toggles choose what fills the area below it: the type lists, the style panes, the
 * bank list or, with none on, the preset table. Table clicks describe a preset and select it in
 * the store. While the page is visible, changes to the store's preset and favourites values refill
 * the rows and reselect the current preset; visibilityChanged catches up when the page is shown
 * again.
 */
#include "preset_handling/browser/PresetBrowser.h"

#include "preset_handling/browser/BrowserPictures.h"
#include "preset_handling/store/KRPresetHandler.h"
#include "rui_components/KRFonts.h"
#include "rui_components/Palette.h"

// The page itself: construction, layout, the centre views, table clicks and
// following the store. The search row's behaviour is in PresetBrowserSearch.cpp.

namespace
{
using browserpictures::folder;

// A view toggle with three pictures named after the stem: "type" gives btn-type-default.png,
// btn-type-hover.png and btn-type-active.png in the picture folder.
std::unique_ptr<KRImageButton> makeViewButton (const juce::String& name, const juce::String& stem)
{
    auto button = std::make_unique<KRImageButton> (name);
    button->setClickingTogglesState (true);
    browserpictures::setPictures (*button, folder + "btn-" + stem + "-default.png", folder + "btn-" + stem + "-hover.png",
                                  folder + "btn-" + stem + "-active.png");
    return button;
}

juce::String presetCount (int rows)
{
    // 1 gives "1 Preset"; 0 and 2 give "0 Presets" and "2 Presets".
    return juce::String (rows) + (rows == 1 ? " Preset" : " Presets");
}
}

// The first argument is not used; the panes and lists are all handed this page.
PresetBrowser::PresetBrowser (const juce::String&, KRPresetHandler& presetStore)
    : store (&presetStore),
      leftPanel (*this),
      detailsColumn (store, this),
      typesList (store, *this),
      banksList (store, *this),
      genrePane (SearchStyleOption::genres, "GENRES", store, false, false, this),
      stylePane (SearchStyleOption::styles, "STYLES", store, false, false, this),
      characteristicPane (SearchStyleOption::characteristics, "CHARACTERISTICS", store, false, false, this),
      presetTable (std::make_unique<TableListBoxComp> (presetStore)),
      searchDropDown (store, *this),
      searchFont (rui_components::KRFonts::getMyriadProFont())
{
    // A page shows every filter option it uses: options a page built earlier
    // left in the store would count without a chip to remove them by.
    store->searchHelper->chosenOptions.clear();
    store->searchHelper->clearResults();

    centreBackground.setColour (juce::Label::backgroundColourId, palette::browserCentre);
    // It lies behind the table and the lists and lets clicks through.
    centreBackground.setInterceptsMouseClicks (false, false);

    searchFrame = std::make_unique<KRLabel> ("Search", "Search");
    searchFrame->setColour (juce::Label::backgroundColourId, palette::browserPanel);
    searchFrame->setColour (juce::Label::outlineColourId, palette::browserOutline);
    countLabel = std::make_unique<KRLabel> (juce::String(), juce::String());

    clearButton = std::make_unique<KRImageButton> ("Clear");
    browserpictures::setPictures (*clearButton, folder + "btn-clear-default.png", folder + "btn-clear-default.png",
                                  folder + "btn-clear-default.png");
    typeButton = makeViewButton ("Type", "type");
    styleButton = makeViewButton ("Style", "style");
    bankButton = makeViewButton ("Bank", "bank");

    showResultsButton = std::make_unique<KRTextButton> ("Show Results", juce::String());
    showResultsButton->setClickingTogglesState (false);
    // Held on and never toggled by a click, so it keeps its on look; it is added as a hidden child
    // below.
    showResultsButton->setToggleState (true, juce::dontSendNotification);

    searchIcon.setImage (browserpictures::load (folder + "search-icon.png"));

    for (auto* pane : { &genrePane, &stylePane, &characteristicPane })
        optionHolder.addAndMakeVisible (pane);

    optionViewport.setViewedComponent (&optionHolder, false);
    chipViewport.setViewedComponent (&chipContainer, false);
    // No scroll bars are shown, but the chip row can still scroll without them.
    chipViewport.setScrollBarsShown (false, false, true, true);

    // The order of adding sets the stacking: the centre background lies under the table and lists,
    // and the chip viewport, added last, lies over the search frame and box.
    for (juce::Component* child : std::initializer_list<juce::Component*> {
             &leftPanel, &centreBackground, &detailsColumn, presetTable.get(), searchFrame.get(), &searchBox, &searchIcon,
             typeButton.get(), styleButton.get(), bankButton.get(), &optionViewport, &typesList, &banksList,
             clearButton.get(), &chipViewport })
        addAndMakeVisible (child);

    addChildComponent (*showResultsButton);
    addAndMakeVisible (*countLabel);
    addChildComponent (searchDropDown);

    for (auto* button : { typeButton.get(), styleButton.get(), bankButton.get(), clearButton.get() })
        button->addListener (this);
    showResultsButton->addListener (this);
    presetTable->addListener (this);

    showCount();

    searchBox.setFont (searchFont);
    searchBox.setColour (juce::TextEditor::backgroundColourId, palette::browserPanel);
    searchBox.setColour (juce::TextEditor::outlineColourId, palette::browserOutline);
    searchBox.setJustification (juce::Justification::centredLeft);
    searchBox.setPopupMenuEnabled (false);
    searchBox.setTextToShowWhenEmpty ("Search", palette::white);
    searchBox.addListener (this);
    searchBox.setCaretVisible (isVisible());

    // With no view toggle on, this shows the table and lays the page out, and then the current
    // preset's row is selected and described. The store listeners are added only after this first
    // fill.
    updateSearchOptionsUI();
    updateUIAfterLoad();
    listMode = 0;

    store->presetChangedValue.addListener (this);
    store->favouritesChangedValue.addListener (this);
    juce::Desktop::getInstance().addFocusChangeListener (this);
    // Nested, so the page's mouse callbacks also receive the events of every child below it.
    addMouseListener (this, true);
}

PresetBrowser::~PresetBrowser()
{
    // Unregisters from the desktop, from its own mouse events and from the store's values first,
    // so none of them calls a page being destroyed. The chips leave the container before the array
    // holding them is cleared.
    juce::Desktop::getInstance().removeFocusChangeListener (this);
    removeMouseListener (this);
    store->presetChangedValue.removeListener (this);
    store->favouritesChangedValue.removeListener (this);

    for (int i = chipContainer.getNumChildComponents(); --i >= 0;)
        chipContainer.removeChildComponent (i);

    chips.clear();
}

//==============================================================================
void PresetBrowser::paint (juce::Graphics& g)
{
    g.fillAll (palette::browserPanel);
    g.setColour (palette::black);
    // Black under the left panel. The 1-pixel lines at the right edges of the left panel and the
    // centre fill the gaps the layout leaves between the columns.
    g.fillRect (0, 0, leftPanel.getWidth(), leftPanel.getHeight());

    if (getHeight() >= 1)
    {
        g.drawVerticalLine (leftPanel.getRight(), 0.0f, (float) getHeight());
        g.drawVerticalLine (centreBackground.getRight(), 0.0f, (float) getHeight());
    }
}

void PresetBrowser::resized()
{
    const int W = getWidth(), H = getHeight();
    // Each side column takes 20 percent and the centre takes the rest. For a width of 1000, s is
    // 200, c is 600, half is 300 and minimum is 60; the search frame spans 210 to 510 and the
    // details column starts at 802.
    const int s = (int) ((float) W * 0.2f);
    const int c = W - 2 * s;
    const int half = (int) ((float) c * 0.5f);
    const int minimum = (int) ((float) c * 0.1f);

    leftPanel.setBounds (0, 0, s, H);
    centreBackground.setBounds (s + 1, 0, c, H);
    detailsColumn.setBounds (s + 1 + c + 1, 0, s, H);
    searchFrame->setBounds (s + 10, 10, half, 24);

    const int frameRight = searchFrame->getRight();

    // With no chips the clear button gets no width; otherwise it sits in the frame's last 40
    // pixels.
    if (chips.isEmpty())
        clearButton->setBounds (frameRight - 2, 10, 0, 24);
    else
        clearButton->setBounds (frameRight - 42, 10, 40, 24);

    // Chips run left to right 5 pixels apart, each as wide as its text plus 4; end is the last
    // chip's right edge, or 0 with none.
    int x = 5, end = 0;

    for (auto* chip : chips)
    {
        const int w = (int) std::ceil (chip->font.getStringWidthFloat (chip->shownText()));
        chip->setBounds (x, 2, w + 4, 20);
        x = chip->getRight() + 5;
        end = chip->getRight();
    }

    chipContainer.setSize (end, 34);

    if (end > 0)
    {
        // The chips get at most half minus 40, minus minimum, minus 15, so the box keeps at least
        // minimum. With half 300 and minimum 60 the cap is 185: chips ending at 100 leave a
        // 160-wide box at x 315, and chips ending at 250 are cut to 185 and leave a box 75 wide.
        const int v = juce::jmin (end, half - 40 - minimum - 15);
        chipViewport.setBounds (s + 10, 10, v, 34);
        searchBox.setBounds (chipViewport.getRight() + 5, 10, juce::jmax (half - v - 40, minimum), 24);
    }
    else
    {
        chipViewport.setBounds (s + 10, 10, 0, 0);
        searchBox.setBounds (s + 10, 10, half, 24);
    }

    // The font is 80 percent of the box's height, kept between 12 and 16, so a 24-high box gives
    // 16.
    searchFont.setHeight (juce::jlimit (12.0f, 16.0f, 0.8f * (float) searchBox.getHeight()));
    searchBox.applyFontToAllText (searchFont);
    searchBox.setJustification (juce::Justification::topLeft);

    searchIcon.setBounds (frameRight - 20, searchBox.getY(), 20, 22);

    typeButton->setBounds (frameRight + 5, searchFrame->getY(), 56, 26);
    styleButton->setBounds (typeButton->getRight(), searchFrame->getY(), 56, 26);
    bankButton->setBounds (styleButton->getRight(), searchFrame->getY(), 56, 26);

    // The type lists, the bank list and the option viewport share one rectangle below the search
    // row; updateSearchOptionsUI shows at most one of them.
    const juce::Rectangle<int> lists (s + 5, searchFrame->getY() + 40, c - 10, H - (searchFrame->getY() + 40));
    typesList.setBounds (lists);
    banksList.setBounds (lists);
    optionViewport.setBounds (lists);

    const int hG = genrePane.getRequiredHeight (c - 10);
    const int hS = stylePane.getRequiredHeight (c - 10);
    const int hC = characteristicPane.getRequiredHeight (c - 10);
    const int holderWidth = optionViewport.getMaximumVisibleWidth() - 10;
    // The holder is as high as the three panes, their two 10-pixel gaps and 10 more, so the
    // viewport scrolls over all three; its x and y follow the scrolling.
    optionHolder.setBounds (optionHolder.getX(), optionHolder.getY(), holderWidth, hG + hS + hC + 30);
    genrePane.setBounds (0, 0, holderWidth, hG);
    stylePane.setBounds (0, hG + 10, holderWidth, hS);
    characteristicPane.setBounds (0, hG + hS + 20, holderWidth, hC);

    // The table starts 7 pixels left of the centre column and ends 7 pixels past it.
    presetTable->setBounds (s - 6, searchFrame->getBottom() + 5, c + 14, H - (searchFrame->getY() + 40) + 5);

    showResultsButton->setBounds (bankButton->getRight() + 2, typeButton->getY() + 1, 85, 21);
    // The count shares the place right of the bank toggle with the Show Results button;
    // showListBox shows the count and hides the button.
    countLabel->setBounds ((int) ((float) bankButton->getRight() * 1.01f), showResultsButton->getY() - 2, 60, 24);
    countLabel->applyFontHeight (12.0f);
}

//==============================================================================
void PresetBrowser::buttonClicked (juce::Button* button)
{
    // A view toggle that came on turns the other two off without notifying and shows its view. One
    // that went off falls through to the last test and brings the table back. Removing a chip,
    // clearing and Show Results each return early.
    const std::array<KRImageButton*, 3> views { typeButton.get(), styleButton.get(), bankButton.get() };

    for (auto* view : views)
    {
        if (button == view && view->getToggleState())
        {
            for (auto* other : views)
                if (other != view)
                    other->setToggleState (false, juce::dontSendNotification);

            updateSearchOptionsUI();
            return;
        }
    }

    // Checked against chips, so only the search row's own chips are removed here.
    if (auto* chip = dynamic_cast<SearchItem*> (button); chip != nullptr && chips.contains (chip))
    {
        removeChip (chip);
        return;
    }

    if (button == clearButton.get())
    {
        clearChips();
        return;
    }

    if (button == showResultsButton.get())
    {
        presetTable->updateDataToDisplay (TableListBoxComp::searchResults);
        showListBox();
        return;
    }

    if (std::find (views.begin(), views.end(), button) != views.end())
        showListBox();
}

void PresetBrowser::showCount()
{
    countLabel->setText (presetCount (presetTable->getNumRows()), juce::dontSendNotification);
}

void PresetBrowser::showListBox()
{
    showCount();
    showResultsButton->setVisible (false);
    countLabel->setVisible (true);

    for (auto* view : { typeButton.get(), styleButton.get(), bankButton.get() })
        view->setToggleState (false, juce::dontSendNotification);

    updateSearchOptionsUI();
}

void PresetBrowser::updateSearchOptionsUI()
{
    // All centre views are hidden and then one is shown. The toggles are read in the order type,
    // style, bank, and with none on the table comes back.
    for (juce::Component* view : std::initializer_list<juce::Component*> {
             &typesList, &banksList, &optionViewport, &genrePane, &stylePane, &characteristicPane, presetTable.get() })
        view->setVisible (false);

    if (typeButton->getToggleState())
    {
        typesList.setVisible (true);
        auto& types = typesList.types;

        for (auto* pane : types.typePanes)
            pane->updateButtonsUI (true, {});

        // setBounds lays the list out again only when its size changes. The call after it covers a
        // height that stays the same, and the call before it places the refreshed buttons at the
        // current size.
        types.resized();
        types.setBounds (types.getX(), types.getY(), types.getWidth(), types.getRequiredHeight (types.getWidth()));
        types.resized();
    }
    else if (styleButton->getToggleState())
    {
        optionViewport.setVisible (true);

        for (auto* pane : { &genrePane, &stylePane, &characteristicPane })
        {
            pane->setVisible (true);
            pane->updateButtonsUI (true, {});
        }
    }
    else if (bankButton->getToggleState())
    {
        banksList.setVisible (true);
        auto& banks = banksList.banks;
        banks.userBankBtnUpdates();
        banks.setBounds (banks.getX(), banks.getY(), banks.getWidth(), banks.getRequiredHeight (banks.getWidth()));
        banks.resized();
    }
    else
    {
        presetTable->setVisible (true);
        presetTable->selectRowOfSelectedPreset();
    }

    // The page's layout runs last, so the search row and the list rectangle fit the view just
    // shown.
    resized();
}

void PresetBrowser::showList (TableListBoxComp::DataTypeToDisplay mode)
{
    // Remembered for refreshAfterLibraryChange, which returns to this list.
    listMode = mode;
    presetTable->updateDataToDisplay (mode);
    showListBox();
}

void PresetBrowser::showBankList()
{
    listMode = TableListBoxComp::bankList;
    // Sending the notification makes the framework click the toggle, so buttonClicked turns the
    // other views off and shows the bank list. A toggle that is already on is left alone and sends
    // nothing, which is why refreshAfterLibraryChange checks it first.
    bankButton->setToggleState (true, juce::sendNotification);
}

void PresetBrowser::refreshAfterLibraryChange()
{
    // The search runs again first, so its results reflect the changed library.
    findResults();

    if (listMode == TableListBoxComp::bankList)
    {
        if (bankButton->getToggleState())
            updateSearchOptionsUI();
        else
            bankButton->setToggleState (true, juce::sendNotification);

        return;
    }

    // A table that lists the results keeps doing so, with the results found afresh.
    const auto mode = presetTable->listMode == TableListBoxComp::searchResults ? TableListBoxComp::searchResults
                                                                               : (TableListBoxComp::DataTypeToDisplay) listMode;
    presetTable->updateDataToDisplay (mode);
    showListBox();
}

//==============================================================================
void PresetBrowser::showDetails (const preset& p)
{
    // fitPanel follows each change of the details panel's content.
    detailsColumn.panel.updateUI (p);
    detailsColumn.fitPanel();
}

void PresetBrowser::onCellClicked (int, int, const juce::String& name, const juce::String& bank)
{
    // A hidden page chooses nothing.
    if (! isVisible())
        return;

    const auto record = store->getPresetFromAllPresets (name, bank);

    // An empty name means the store lists no preset with this name and bank.
    if (record.name.isEmpty())
    {
        presetIsGone (name, bank);
        return;
    }

    // The preset is described first and then selected in the store unless its file is the one
    // already selected, so a click on the current row loads nothing again.
    showDetails (record);

    // Exact comparison: two files whose names differ only in case are two presets.
    if (record.filePath != store->selectedPresetFile)
        store->selectPreset (-1.0f, name, bank);
}

void PresetBrowser::cellDoubleClicked (int, int, const juce::String& name, const juce::String& bank)
{
    if (store->getPresetFromAllPresets (name, bank).name.isEmpty())
    {
        presetIsGone (name, bank);
        return;
    }

    store->selectPreset (-1.0f, name, bank);
    // A double click loads the preset and closes the browser page.
    store->showPresetBrowser (false);
}

void PresetBrowser::presetIsGone (const juce::String& name, const juce::String& bank)
{
    // Loads nothing. A favourite stays listed (as missing) until its heart
    // takes it out; any other list is brought up to date, which drops it.
    if (! store->isInFavouritesList (name, bank))
        refreshAfterLibraryChange();

    detailsColumn.panel.showMissing (name, bank);
    detailsColumn.fitPanel();
}

void PresetBrowser::valueChanged (juce::Value&)
{
    // Both the preset value and the favourites value arrive here. A hidden page skips the work,
    // and visibilityChanged refills the rows when it is shown again.
    if (! isVisible())
        return;

    // The rows first, then the current preset's row among them: a row
    // taken out of the favourites list must not leave its place selected,
    // which would then be the neighbour's, and Return would load it.
    refillRows();
    updateUIAfterLoad();
    // A favourite taken out leaves the favourites list at once: so does its count.
    showCount();
    // The favourite column of every other list follows too.
    presetTable->table.updateContent();
    presetTable->table.repaint();
}

void PresetBrowser::visibilityChanged()
{
    // A caret blinks on a timer of its own, focused or not: the hidden
    // browser keeps none.
    searchBox.setCaretVisible (isVisible());

    if (! isVisible())
        return;

    // Catches up on what valueChanged skipped while the page was hidden, then updates the count.
    refillRows();
    presetTable->table.updateContent();
    showCount();
}

void PresetBrowser::refillRows()
{
    presetTable->updateLikedPresetsUI();

    // A load that found its preset's file gone took the preset off the
    // store's lists: its row goes too, in whatever view is shown.
    if (presetTable->listsAPresetThatIsGone())
    {
        findResults();
        // The list mode being shown is kept and refilled from the store's lists and the fresh
        // results.
        presetTable->updateDataToDisplay (presetTable->listMode);
    }
}

void PresetBrowser::updateUIAfterLoad()
{
    const auto name = store->getPresetName();
    const auto bank = store->getPresetBank();
    // The store's record of the selected name and bank is set to the current preset before the
    // table selects its row.
    store->selectedPresetInfo = { name, bank };
    presetTable->selectRowOfSelectedPreset();

    if (! store->hasCurrentPreset())
    {
        // The sound is no listed preset's: nothing to describe or load, but
        // it can still be saved as a new preset. A preset that was chosen and
        // could not be loaded is described with why, and can be deleted.
        if (const auto unloadable = store->getUnloadablePreset(); unloadable.name.isNotEmpty())
            detailsColumn.panel.showUnloadable (unloadable, store->whyNotLoaded());
        else
            detailsColumn.panel.showNoPreset();

        detailsColumn.fitPanel();
        return;
    }

    showDetails (store->getPresetFromAllPresets (name, bank));
}
