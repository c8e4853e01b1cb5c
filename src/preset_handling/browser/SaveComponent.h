#pragma once

#include "preset_handling/browser/AlertDialog.h"
#include "preset_handling/browser/BankUserOptionHolderComp.h"
#include "preset_handling/browser/SearchOptionHolderComp.h"
#include "preset_handling/store/Preset.h"

/** The save dialog's content: name, designer, bank (an existing one or a new
    one), type, genres, styles, characteristics and description, with "SAVE"
    and "CANCEL".

    "SAVE" first takes the new options and the new bank name still being
    typed, as Return would; one refused (an option the store cannot add, a
    bank name the rules refuse or whose folder cannot be made) ends the
    press with its reason and nothing is saved. It then checks the input (every message in the dialog's own alert; with
    several failures the last one shows): empty fields, and names that the
    name rules refuse. A name of only the characters "/:*?<>|" is refused;
    ":*?<>" elsewhere in a name are dropped. A name whose file the library
    does not list but that is there all the same is refused too (such a file
    is never written). When the file the save would write exists already, it
    asks whether to overwrite it. The store's
    savePreset then writes it; a failed write is reported by the processor,
    the dialog stays open and the store's selection stays as it was. After a
    save the browser page's lists are refreshed and the dialog closes.

    The editor builds it once and shows it, not owned, in a modal dialog
    window; the store and the browser page must outlive it. Message thread
    only. */
class SaveComponent : public juce::Component,
                      public juce::Button::Listener
{
public:
    SaveComponent (PresetBrowser* browser, KRPresetHandler& store);
    ~SaveComponent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;

    /** The framework's focus order with no first control to fall back on: a
        click on a chip, a list or a button (none takes the keys) leaves them
        where they were, or with the dialog window, where Escape closes it. */
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override;

    /** Fills every field from `p` (the current preset, before each showing).
        A record without a name (no preset is named) gives a blank dialog: no
        description, no type and no option on. Otherwise an option family `p`
        has none of keeps what was on. */
    void fillFrom (const preset& p);

    /** The message for the current input, or empty when it may be saved. */
    juce::String checkInput() const;

    /** The name as it is saved: ":*?<>" dropped, blanks kept (the store trims). */
    static juce::String cleanName (const juce::String& typed);

    /** True when saving the current input would replace a preset or file. */
    bool targetExists() const;

    /** Shows the alert in its own window; with `isOverwriteQuestion`, "Ok"
        saves and closes the save dialog. */
    void showDailog (bool isOverwriteQuestion);

    /** Saves the preset the fields describe. Returns whether it was written;
        on success the browser is refreshed. */
    bool onSavePresetBtnClick();

    /** The preset the fields describe, path included. */
    preset recordFromFields() const;

    KRPresetHandler* store = nullptr;
    PresetBrowser* browser = nullptr;
    std::unique_ptr<KRLabel> nameCaption, nameField, designerCaption, designerField, typeCaption;
    std::unique_ptr<KRComboBox> typePicker;
    std::unique_ptr<KRLabel> descriptionCaption;
    juce::Font descriptionFont;
    juce::TextEditor descriptionField;
    BankUserOptionHolderComp bankPicker;
    SearchOptionHolderViewport genreHolder, styleHolder, characteristicHolder;
    std::unique_ptr<KRTextButton> saveButton, cancelButton;
    AlertDialog alertDialog;
    std::unique_ptr<AlertComponent> alert;
    juce::Image backgroundImage;

private:
    /** Takes every entry still being typed (the new options, then the new
        bank) as Return would take it. False at the first one refused: its
        reason has been given, and the press must save nothing. */
    bool takeTypedEntries();
    /** Shows `message` with "Ok" alone. */
    void showMessage (const juce::String& message);
    /** Ends the modal state of the dialog window around this content, if any. */
    void closeWindow (int result);

    juce::Image backgroundSource;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SaveComponent)
};
