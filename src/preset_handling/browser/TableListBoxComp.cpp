/*
 * Fills the browser's preset table from one of the store's lists, sorts it by header column,
 * paints its cells and turns clicks, selection changes and Return into listener calls that name a
 * preset by name and bank. updateDataToDisplay picks the source (loadData, rowsForFavourites,
 * rowsForSearchResults or a store list) and then refreshes the table. sortOrderChanged reorders
 * those copies and then reselects the store's selected preset. Star cells are recycled components
 * that read their row only when pressed and write favourites straight to the store. A PresetLookup
 * built for each refill maps names and banks back to store records: search results that are gone
 * are dropped, and favourites that are gone are kept with an empty file path.
 */
#include "preset_handling/browser/TableListBoxComp.h"

#include "preset_handling/browser/BrowserPictures.h"
#include "preset_handling/browser/PresetLookup.h"
#include "preset_handling/store/KRPresetHandler.h"

#include <unordered_set>
#include "rui_components/KRFonts.h"
#include "rui_components/KeysRule.h"
#include "rui_components/Palette.h"

namespace
{
// Maps header column ids to the attribute names ComparePresetByName tests; any id other than 1 to
// 3 sorts by designer.
const char* attributeOf (int columnId)
{
    switch (columnId)
    {
        case 1: return "FAV";
        case 2: return "Name";
        case 3: return "Type";
        default: return "Designer";
    }
}
}

//==============================================================================
TableListBoxComp::FavouriteColumnCustomComponent::FavouriteColumnCustomComponent (TableListBoxComp& table)
    : owner (table),
      favouriteButton (std::make_unique<KRImageButton> (juce::String()))
{
    addAndMakeVisible (*favouriteButton);
    favouriteButton->setClickingTogglesState (true);
    browserpictures::setPictures (*favouriteButton, "Images/PresetBrowser/icon-favorite-default.png",
                                  "Images/PresetBrowser/icon-favorite-active.png",
                                  "Images/PresetBrowser/icon-favorite-on-default.png");

    // The row is read when the button is pressed: cell components are reused
    // for other rows as the table scrolls.
    favouriteButton->onClick = [this] {
        // For a row outside the list, rows[row] gives a default record, so the name is empty and
        // the press is ignored below.
        const auto name = owner.getAttributeNameForColumnId (row, 2);
        const auto bank = owner.rows[row].bank;

        if (name.isEmpty())
            return;

        // The button toggles before onClick runs, so "on" here means the user has just starred the
        // preset.
        if (favouriteButton->getToggleState())
            owner.store.AddToFavourites (name, bank);
        else
            owner.store.RevomeFromFavourites (name, bank);
    };
}

TableListBoxComp::FavouriteColumnCustomComponent::~FavouriteColumnCustomComponent() = default;

void TableListBoxComp::FavouriteColumnCustomComponent::resized()
{
    favouriteButton->setBounds (getLocalBounds().reduced (2));
}

//==============================================================================
int TableListBoxComp::ComparePresetByName::compareElements (const preset& first, const preset& second) const
{
    // Forwards, a favourite sorts before a non-favourite: a favourite and b not gives -direction =
    // -1; backwards the sign flips.
    if (attribute == "FAV")
    {
        const bool a = store->isInFavouritesList (first.name, first.bank);
        const bool b = store->isInFavouritesList (second.name, second.bank);
        return a == b ? 0 : (a ? -direction : direction);
    }

    // Any attribute other than "Name" and "Type" compares designers.
    const auto& x = attribute == "Name" ? first.name : (attribute == "Type" ? first.types : first.designer);
    const auto& y = attribute == "Name" ? second.name : (attribute == "Type" ? second.types : second.designer);
    const int order = x.compare (y);
    // Only the sign of the comparison is kept, multiplied by direction, so -1 reverses every pair.
    return order < 0 ? -direction : (order > 0 ? direction : 0);
}

//==============================================================================
TableListBoxComp::TableListBoxComp (KRPresetHandler& presetStore)
    : measuringFont (14.0f),
      store (presetStore),
      cellFont (rui_components::KRFonts::getMyriadProFont())
{
    // The rows are filled before the model is set, so the table's first query already sees every
    // preset.
    loadData();

    addAndMakeVisible (table);
    table.setModel (this);
    table.setColour (juce::ListBox::backgroundColourId, palette::browserPanel);
    table.setColour (juce::ListBox::outlineColourId, palette::clear);
    table.setColour (juce::ListBox::textColourId, palette::white);
    table.setOutlineThickness (0);

    using Header = juce::TableHeaderComponent;
    const int common = Header::visible | Header::draggable | Header::appearsOnColumnMenu | Header::sortable;
    auto& header = table.getHeader();
    // The star column has equal minimum and maximum widths of 50 and is not resizable.
    header.addColumn (" ", 1, 50, 50, 50, common);
    header.addColumn ("Name", 2, 150, 50, 400, common | Header::resizable);
    header.addColumn ("Type", 3, 150, 50, 400, common | Header::resizable);
    header.addColumn ("Designer", 4, 150, 50, 400, common | Header::resizable);
    header.setColour (Header::backgroundColourId, palette::tableHeader);
    header.setColour (Header::textColourId, palette::white);

    // The framework sorts asynchronously: the first sortOrderChanged comes
    // once the message loop runs.
    header.setSortColumnId (2, true);
    table.setMultipleSelectionEnabled (true);
    table.setLookAndFeel (&tableLookAndFeel);

    // The table's keys choose and load presets (Return, the arrows): it takes
    // them after a press on a row or on a row's star, and frames itself while
    // it holds them.
    KeysRule::letHold (table);
}

void TableListBoxComp::paintOverChildren (juce::Graphics& g)
{
    if (! table.hasKeyboardFocus (true))
        return;

    g.setColour (palette::accent);
    // The frame lies in the 8-pixel margin that resized leaves around the table, so it is never
    // covered by the table.
    g.drawRect (table.getBounds().expanded (focusFrameThickness), focusFrameThickness);
}

TableListBoxComp::~TableListBoxComp()
{
    // Detaches the look and feel set in the constructor, so the table holds no pointer to it while
    // the members are destroyed.
    table.setLookAndFeel (nullptr);
}

void TableListBoxComp::loadData()
{
    rows = store.allPresets;
}

void TableListBoxComp::updateDataToDisplay (DataTypeToDisplay mode)
{
    listMode = mode;

    switch (mode)
    {
        case allPresets: loadData(); break;
        case userPresets: rows = store.userPresets; break;
        case favourites: rows = rowsForFavourites (store); break;
        case factoryPresets: rows = store.factoryPresets; break;
        case selectedBank: rows = store.bankMap[store.selectedBank]; break;

        case searchResults: rows = rowsForSearchResults (store); break;

        // The bank list and any unlisted value leave the table empty.
        case bankList:
        default:
            rows.clear();
            break;
    }

    // updateContent makes the table ask getNumRows again; without it, stale row counts would index
    // past the new rows.
    table.updateContent();
    table.repaint();
}

void TableListBoxComp::updateLikedPresetsUI()
{
    // Only the favourites list depends on which presets are starred, so the rows of other modes
    // stay as they are.
    if (listMode != favourites)
        return;

    rows = rowsForFavourites (store);
    table.updateContent();
    table.repaint();
}

juce::Array<preset> TableListBoxComp::rowsForSearchResults (const KRPresetHandler& store)
{
    const PresetLookup lookup (store);
    // Keyed by name and bank, so a result returned twice appears once, at its first position.
    std::unordered_set<PresetLookup::Key, PresetLookup::KeyHash> listed;
    juce::Array<preset> found;

    for (const auto& result : store.searchHelper->searchResults)
    {
        // A result the store no longer knows (deleted since the search ran)
        // is skipped: it could only load nothing.
        const auto* record = lookup.find (result.name, result.bank);

        // insert(...).second is false when the name and bank are already listed, which skips the
        // duplicate.
        if (record != nullptr && record->name.isNotEmpty() && listed.insert ({ record->name, record->bank }).second)
            found.add (*record);
    }

    return found;
}

juce::Array<preset> TableListBoxComp::rowsForFavourites (const KRPresetHandler& store)
{
    const PresetLookup lookup (store);
    juce::Array<preset> found;

    for (const auto& favourite : store.favouritePresets)
    {
        if (const auto* record = lookup.find (favourite.name, favourite.bank))
        {
            found.add (*record);
        }
        else
        {
            // Kept under its name, so the heart can still take it out.
            auto missing = favourite;
            // The empty path is the mark that isMissing tests.
            missing.filePath.clear();
            found.add (missing);
        }
    }

    return found;
}

bool TableListBoxComp::isMissing (int row) const
{
    // A row outside the list is never missing.
    return juce::isPositiveAndBelow (row, rows.size()) && rows.getReference (row).filePath.isEmpty();
}

bool TableListBoxComp::listsAPresetThatIsGone() const
{
    // Rows are matched to the store by file path; missing rows have no path, so they are skipped.
    std::unordered_set<juce::String> listedFiles;

    for (const auto& p : store.allPresets)
        listedFiles.insert (p.filePath);

    for (int row = 0; row < rows.size(); ++row)
        if (! isMissing (row) && ! listedFiles.contains (rows.getReference (row).filePath))
            return true;

    return false;
}

int TableListBoxComp::getUserPresetIDByName (const juce::String& name, const juce::String& bank) const
{
    for (int i = 0; i < rows.size(); ++i)
        if (rows.getReference (i).name == name && rows.getReference (i).bank == bank)
            return i;

    return -1;
}

juce::String TableListBoxComp::getAttributeNameForColumnId (int row, int columnId) const
{
    // Out-of-range rows give a default record, so every column reads empty for them.
    const auto record = rows[row];

    switch (columnId)
    {
        case 2: return record.name;
        case 3: return isMissing (row) ? juce::String ("Missing") : record.types;
        case 4: return record.designer;
        default: return {};
    }
}

bool TableListBoxComp::getFavouriteState (int row) const
{
    return store.isInFavouritesList (getAttributeNameForColumnId (row, 2), rows[row].bank);
}

void TableListBoxComp::selectPresetBasedOnSelection (int row, int columnId, bool isDoubleClick)
{
    const auto name = getAttributeNameForColumnId (row, 2);

    // Nothing is reported for no row, or a row that names no preset.
    if (row < 0 || name.isEmpty())
        return;

    const auto bank = rows[row].bank;
    // A listener may delete this table; callChecked stops calling the remaining listeners once
    // that has happened.
    juce::Component::BailOutChecker checker (this);

    if (isDoubleClick)
        listeners.callChecked (checker, [&] (Listener& l) { l.cellDoubleClicked (row, columnId, name, bank); });
    else
        listeners.callChecked (checker, [&] (Listener& l) { l.onCellClicked (row, columnId, name, bank); });
}

void TableListBoxComp::selectRowOfSelectedPreset()
{
    const int row = getUserPresetIDByName (store.selectedPresetInfo.name, store.selectedPresetInfo.bank);

    if (row >= 0)
    {
        // The row index is looked up by name and bank, because sorting and refills move presets to
        // other rows.
        table.selectRow (row);
        // Also when the row was selected already, while the table was hidden
        // or had no size and so could not scroll.
        table.scrollToEnsureRowIsOnscreen (row);
    }
    else
    {
        // When the store's preset is not in this list, nothing stays selected.
        table.deselectAllRows();
    }
}

//==============================================================================
void TableListBoxComp::resized()
{
    table.setBounds (getLocalBounds().reduced (8));

    // Header and rows are 6.6% of the component's height: at 500 pixels high, (int) 33.0 gives 33.
    const int headerHeight = (int) ((float) getHeight() * 0.066f);
    auto& header = table.getHeader();
    header.setBounds (header.getX(), header.getY(), getWidth(), headerHeight);
    table.setHeaderHeight (juce::jmax (1, headerHeight));

    // The minimum of 1 keeps the table working before the component has been given a size.
    const int rowHeight = juce::jmax (1, headerHeight);
    table.setRowHeight (rowHeight);
    // One vertical scroll step moves exactly one row.
    table.getViewport()->setSingleStepSizes (20, rowHeight);
    table.updateContent();
}

int TableListBoxComp::getNumRows()
{
    return rows.size();
}

void TableListBoxComp::paintRowBackground (juce::Graphics& g, int, int width, int height, bool rowIsSelected)
{
    g.fillAll (rowIsSelected ? palette::accent : palette::tableRow);
    g.setColour (palette::browserOutline);
    // A line along each row's bottom pixel separates the rows.
    g.drawLine (0.0f, (float) height - 1.0f, (float) width, (float) height - 1.0f);
}

void TableListBoxComp::paintCell (juce::Graphics& g, int row, int columnId, int width, int height, bool rowIsSelected)
{
    // A missing favourite's texts are greyed.
    g.setColour (rowIsSelected ? palette::black : (isMissing (row) ? palette::missingText : palette::white));
    // Text is half the row height: 33-pixel rows give 16.5-point text.
    cellFont.setHeight ((float) table.getRowHeight() * 0.5f);
    g.setFont (cellFont);
    g.drawText (getAttributeNameForColumnId (row, columnId), 2, 0, width - 4, height, juce::Justification::centredLeft, true);

    g.setColour (getLookAndFeel().findColour (juce::ListBox::backgroundColourId));
    // The 1-pixel strip on each cell's right edge, in the background colour, divides the columns.
    g.fillRect (width - 1, 0, 1, height);
}

juce::Component* TableListBoxComp::refreshComponentForCell (int row, int columnId, bool, juce::Component* existing)
{
    // Only column 1 has a component; the other columns are drawn by paintCell.
    if (columnId != 1)
    {
        // A favourite cell handed back for another column (the column was
        // dragged elsewhere) is ours to delete.
        delete existing;
        return nullptr;
    }

    // A recycled cell that is already a star is reused; anything else is deleted and replaced.
    auto* cell = dynamic_cast<FavouriteColumnCustomComponent*> (existing);

    if (cell == nullptr)
    {
        delete existing;
        cell = new FavouriteColumnCustomComponent (*this);
    }

    // The row is set on every refresh because cells move between rows as the table scrolls.
    cell->row = row;
    cell->columnId = columnId;
    // Set without notification, so showing the stored state is not treated as a click.
    cell->favouriteButton->setToggleState (getFavouriteState (row), juce::dontSendNotification);
    return cell;
}

void TableListBoxComp::sortOrderChanged (int newSortColumnId, bool isForwards)
{
    // Column id 0 means no column is sorted, so the rows keep their order.
    if (newSortColumnId == 0)
        return;

    if (rows.size() >= 2)
    {
        ComparePresetByName comparator { attributeOf (newSortColumnId), isForwards ? 1 : -1, &store };
        // false asks for an unstable sort, so rows that compare equal, such as two non-favourites
        // under "FAV", may swap places.
        rows.sort (comparator, false);
    }

    table.updateContent();
    table.repaint();
    // The selection is index-based, so after reordering it is moved back onto the store's selected
    // preset.
    selectRowOfSelectedPreset();
}

int TableListBoxComp::getColumnAutoSizeWidth (int columnId)
{
    // Widest cell text rounded up, at least 32, plus 8 padding: 100.2 gives 101 + 8 = 109; the
    // star column, having no text, gives 40.
    int widest = 32;

    for (int row = 0; row < rows.size(); ++row)
        widest = juce::jmax (widest, (int) std::ceil (measuringFont.getStringWidthFloat (getAttributeNameForColumnId (row, columnId))));

    return widest + 8;
}

void TableListBoxComp::cellClicked (int row, int columnId, const juce::MouseEvent&)
{
    // A single click reports the clicked column; a double click reports it as a double click.
    selectPresetBasedOnSelection (row, columnId, false);
}

void TableListBoxComp::cellDoubleClicked (int row, int columnId, const juce::MouseEvent&)
{
    selectPresetBasedOnSelection (row, columnId, true);
}

void TableListBoxComp::selectedRowsChanged (int lastRowSelected)
{
    // A change of selection is reported as a click on the name column; with no row selected,
    // lastRowSelected is -1 and nothing is reported.
    selectPresetBasedOnSelection (lastRowSelected, 2, false);
}

void TableListBoxComp::returnKeyPressed (int lastRowSelected)
{
    // Return is reported as a double click on the name column, the same event as double-clicking
    // that row.
    selectPresetBasedOnSelection (lastRowSelected, 2, true);
}
