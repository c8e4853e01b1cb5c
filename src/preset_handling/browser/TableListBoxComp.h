#pragma once

#include "preset_handling/browser/KRTableListBoxLookAndFeel.h"
#include "preset_handling/store/Preset.h"
#include "rui_components/KRImageButton.h"

class KRPresetHandler;

/** The preset table of the browser page: one list of the store at a time
    (chosen by the list mode), with a favourite toggle, the name, the type
    and the designer in four sortable columns.

    The rows are copies of the store's records, refilled only by loadData,
    updateDataToDisplay and updateLikedPresetsUI and reordered only by a
    sort. A row is reported to the listeners by its preset's name and bank
    (empty for a factory preset); the table never loads a preset itself. Rows
    that name no preset (the store no longer knows them) are never listed,
    except favourites, which are kept when their preset has gone and show as
    missing; a row outside the rows is never reported.

    Filling the rows takes time in proportion to the list, whatever its
    size.

    The store must outlive the table. Message thread only. */
class TableListBoxComp : public juce::Component,
                         public juce::TableListBoxModel
{
public:
    /** Which list the rows show. 0 to 4 mean the same lists as the browser
        page's list modes. */
    enum DataTypeToDisplay
    {
        allPresets = 0,
        userPresets = 1,
        favourites = 2,
        factoryPresets = 3,
        selectedBank = 4, ///< the store's bank map entry for its selected bank
        bankList = 5,     ///< no rows (the page shows the bank list instead)
        searchResults = 6 ///< the store's records of the SearchHelper results
    };

    /** Told of clicks, double clicks, selection changes and the return key. */
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void onCellClicked (int row, int columnId, const juce::String& name, const juce::String& bank) = 0;
        virtual void cellDoubleClicked (int row, int columnId, const juce::String& name, const juce::String& bank) = 0;
    };

    /** The favourite toggle in a cell of the first column. */
    class FavouriteColumnCustomComponent : public juce::Component
    {
    public:
        explicit FavouriteColumnCustomComponent (TableListBoxComp& owner);
        ~FavouriteColumnCustomComponent() override;

        void resized() override;

        TableListBoxComp& owner;
        std::unique_ptr<KRImageButton> favouriteButton;
        int row = -1;
        int columnId = 1;
    };

    /** Orders rows by "Name", "Type", "Designer" (code point by code point,
        case-sensitive) or "FAV" (favourites first); `direction` +1 forwards,
        -1 backwards. */
    struct ComparePresetByName
    {
        juce::String attribute;
        int direction = 1;
        const KRPresetHandler* store = nullptr;

        int compareElements (const preset& first, const preset& second) const;
    };

    explicit TableListBoxComp (KRPresetHandler& store);
    ~TableListBoxComp() override;

    /** Rows := the store's all-presets list (the table is not refreshed). */
    void loadData();

    /** Records `mode`, fills the rows for it and refreshes the table. Does
        not sort. */
    void updateDataToDisplay (DataTypeToDisplay mode);

    /** In the favourites mode only: refills the rows from the favourites. */
    void updateLikedPresetsUI();

    /** The rows of the search-results mode: the store's records of the
        SearchHelper results, each name and bank once, in their order;
        results the store no longer knows are left out. */
    static juce::Array<preset> rowsForSearchResults (const KRPresetHandler& store);

    /** The rows of the favourites mode: the store's record of each
        favourite, or, for a favourite whose preset has gone, its name and
        bank with no file (a missing row). */
    static juce::Array<preset> rowsForFavourites (const KRPresetHandler& store);

    /** True when the row is a favourite whose preset has gone: it shows as
        "Missing" in the type column, greyed, and names no file to load. */
    bool isMissing (int row) const;

    /** True when a row other than a missing favourite is of a file the
        store no longer lists (it was found gone). */
    bool listsAPresetThatIsGone() const;

    /** First row with exactly this name and bank, or -1. */
    int getUserPresetIDByName (const juce::String& name, const juce::String& bank) const;

    /** Column 2: name, 3: types ("Missing" for a missing row), 4: designer,
        else empty. */
    juce::String getAttributeNameForColumnId (int row, int columnId) const;

    bool getFavouriteState (int row) const;

    /** Reports `row` to the listeners, last registered first; nothing for a
        row that names no preset. */
    void selectPresetBasedOnSelection (int row, int columnId, bool isDoubleClick);

    /** Selects the row of the store's selected preset (not as a click,
        scrolled into view), or none when it is not listed. */
    void selectRowOfSelectedPreset();

    void addListener (Listener* listener) { listeners.add (listener); }
    void removeListener (Listener* listener) { listeners.remove (listener); }

    void resized() override;
    /** The accent frame around the table while it holds the keys. */
    void paintOverChildren (juce::Graphics& g) override;
    void focusOfChildComponentChanged (FocusChangeType) override { repaint(); }

    int getNumRows() override;
    void paintRowBackground (juce::Graphics& g, int row, int width, int height, bool rowIsSelected) override;
    void paintCell (juce::Graphics& g, int row, int columnId, int width, int height, bool rowIsSelected) override;
    juce::Component* refreshComponentForCell (int row, int columnId, bool isRowSelected, juce::Component* existing) override;
    void sortOrderChanged (int newSortColumnId, bool isForwards) override;
    int getColumnAutoSizeWidth (int columnId) override;
    void cellClicked (int row, int columnId, const juce::MouseEvent& event) override;
    void cellDoubleClicked (int row, int columnId, const juce::MouseEvent& event) override;
    void selectedRowsChanged (int lastRowSelected) override;
    void returnKeyPressed (int lastRowSelected) override;

    /** The width of the frame, in the margin around the table. */
    static constexpr int focusFrameThickness = 2;

    KRTableListBoxLookAndFeel tableLookAndFeel;
    juce::TableListBox table;
    juce::Font measuringFont;
    KRPresetHandler& store;
    juce::Array<preset> rows;
    DataTypeToDisplay listMode = allPresets;
    juce::Font cellFont;

private:
    juce::ListenerList<Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TableListBoxComp)
};
