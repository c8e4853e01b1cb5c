#include "preset_handling/browser/SaveComponent.h"

#include "preset_handling/browser/OptionStrings.h"
#include "preset_handling/browser/PresetBrowser.h"
#include "preset_handling/browser/PresetTypes.h"
#include "preset_handling/store/KRPresetHandler.h"
#include "preset_handling/store/PresetNameRules.h"
#include "rui_components/KRFonts.h"
#include "rui_components/Palette.h"
#include "rui_components/LazyPicture.h"
#include "rui_components/SkinPictures.h"

namespace
{
std::unique_ptr<KRLabel> makeCaption (const juce::String& text)
{
    return std::make_unique<KRLabel> (juce::String(), text);
}

std::unique_ptr<KRLabel> makeField (const juce::String& text)
{
    auto field = std::make_unique<KRLabel> (juce::String(), text);
    field->setEditable (true, false, false);
    field->setColour (juce::Label::backgroundColourId, palette::browserPanel);
    field->maxTextLength = 32;
    return field;
}

std::unique_ptr<KRTextButton> makeDialogButton (const juce::String& name)
{
    auto button = std::make_unique<KRTextButton> (name, juce::String());
    button->font.setHeight (14.0f);
    button->backgroundColours = { palette::clear, palette::accentButton };
    button->outlineColours = { palette::clear, palette::clear };
    button->textColours = { palette::white, palette::black };
    button->setToggleState (true, juce::dontSendNotification);
    return button;
}

const juce::String removedCharacters { "/:*?<>|" };

/** Left to itself, the framework hands the keys of a click on a control that
    may not hold them to the first field of the dialog that may. */
struct NoFirstControl final : juce::KeyboardFocusTraverser
{
    juce::Component* getDefaultComponent (juce::Component*) override { return nullptr; }
};
}

SaveComponent::SaveComponent (PresetBrowser* owner, KRPresetHandler& presetStore)
    : store (&presetStore),
      browser (owner),
      nameCaption (makeCaption ("PRESET NAME")),
      nameField (makeField (presetStore.getPresetName())),
      designerCaption (makeCaption ("DESIGNER")),
      designerField (makeField ("Halvorn")),
      typeCaption (makeCaption ("TYPES")),
      typePicker (std::make_unique<KRComboBox> ("TYPES")),
      descriptionCaption (makeCaption ("Description")),
      descriptionFont (rui_components::KRFonts::getMyriadProFont()),
      bankPicker (store),
      genreHolder (SearchStyleOption::genres, "GENRES", store, true, false),
      styleHolder (SearchStyleOption::styles, "STYLES", store, true, false),
      characteristicHolder (SearchStyleOption::characteristics, "CHARACTERISTICS", store, true, false),
      saveButton (makeDialogButton ("SAVE")),
      cancelButton (makeDialogButton ("CANCEL")),
      alert (std::make_unique<AlertComponent> (AlertComponent::okOnly, "Save preset...", juce::String())),
      backgroundImage (SkinPictures::loadFileWhenShown (SkinPictures::resolve ("Images/TitleBar/New/Modal_Dailog_bg.png"))),
      backgroundSource (backgroundImage)
{
    typePicker->setColour (juce::ComboBox::backgroundColourId, palette::browserPanel);
    const auto types = presettypes::keysInOrder (presetStore);
    for (int i = 0; i < types.size(); ++i)
        typePicker->addItem (types[i], i + 1);
    typePicker->setSelectedId (1, juce::dontSendNotification);

    descriptionField.setName ("descriptionEditor");
    descriptionField.setFont (descriptionFont);
    descriptionField.setColour (juce::TextEditor::backgroundColourId, palette::browserPanel);
    descriptionField.setTextToShowWhenEmpty ("Add the description here.", palette::white);
    descriptionField.setMultiLine (true, true);
    descriptionField.setInputRestrictions (256);
    descriptionField.setPopupMenuEnabled (false);
    // Escape leaves the field being typed into; the next one closes the dialog.
    descriptionField.onEscapeKey = [this] { descriptionField.giveAwayKeyboardFocus(); };

    bankPicker.onRefusal = [this] (const juce::String& message) { showMessage (message); };

    for (juce::Component* child : std::initializer_list<juce::Component*> {
             nameCaption.get(), nameField.get(), &bankPicker, designerCaption.get(), designerField.get(), typeCaption.get(),
             typePicker.get(), descriptionCaption.get(), &descriptionField, &genreHolder, &styleHolder,
             &characteristicHolder, saveButton.get(), cancelButton.get() })
        addAndMakeVisible (child);

    saveButton->addListener (this);
    cancelButton->addListener (this);
}

SaveComponent::~SaveComponent() = default;

std::unique_ptr<juce::ComponentTraverser> SaveComponent::createKeyboardFocusTraverser()
{
    return std::make_unique<NoFirstControl>();
}

void SaveComponent::paint (juce::Graphics& g)
{
    if (backgroundImage.isValid())
        g.drawImageAt (backgroundImage, 0, 0);
}

void SaveComponent::resized()
{
    const int W = getWidth(), H = getHeight();

    nameCaption->setBounds (30, 20, 280, 25);
    nameField->setBounds (30, 55, 280, 25);
    bankPicker.setBounds (30, 100, 280, 75);

    const int x2 = nameCaption->getRight() + 50;
    designerCaption->setBounds (x2, 20, 280, 25);
    designerField->setBounds (x2, 55, 280, 25);
    typeCaption->setBounds (x2, 100, 280, 25);
    typePicker->setBounds (x2, 135, 280, 25);

    const int x3 = designerCaption->getRight() + 50;
    descriptionCaption->setBounds (x3, 20, 280, 25);
    descriptionField.setBounds (x3, 55, 280, 100);

    genreHolder.setBounds (30, typePicker->getBottom() + 10, W - 50, 160);
    styleHolder.setBounds (30, genreHolder.getBottom() + 10, W - 50, 100);
    characteristicHolder.setBounds (30, styleHolder.getBottom() + 10, W - 50, 130);

    saveButton->setBounds ((W - 170) / 2, H - 40, 80, 26);
    cancelButton->setBounds (saveButton->getRight() + 10, H - 40, 80, 26);

    if (backgroundSource.isValid() && W > 0 && H > 0)
        backgroundImage = LazyPicture::rescaled (backgroundSource, W, H);
}

void SaveComponent::fillFrom (const preset& p)
{
    // A record without a name stands for no preset (the current one was
    // deleted, or could not be loaded): the sound is no listed preset's, so
    // nothing describes it yet. The dialog starts blank rather than from
    // what an earlier showing left: no option on that the player did not
    // choose for it, no type, and no description (a new record's "Classic
    // music." describes no sound).
    const bool noPreset = p.name.isEmpty();

    nameField->setText (p.name, juce::dontSendNotification);
    bankPicker.updateUserBanksUI (p.bank);
    designerField->setText (p.designer, juce::dontSendNotification);
    descriptionField.setText (noPreset ? juce::String() : p.description, false);
    typePicker->setText (p.types, juce::dontSendNotification);

    for (auto [holder, chosen] : { std::pair { &genreHolder, &p.genres }, { &styleHolder, &p.styles }, { &characteristicHolder, &p.characteristics } })
    {
        if (noPreset)
            for (auto* item : holder->pane.items)
                item->setToggleState (false, juce::dontSendNotification);

        holder->updateButtonsUI (true, optionstrings::split (*chosen));
    }
}

//==============================================================================
juce::String SaveComponent::cleanName (const juce::String& typed)
{
    return typed.removeCharacters (removedCharacters);
}

juce::String SaveComponent::checkInput() const
{
    juce::String message;
    const auto typed = nameField->getText();

    if (typed.trim().isEmpty())
        message = "Preset name should not be empty.\n Please enter a name.";
    else if (auto rules = presetnames::checkName (typed.trim(), "preset name"); rules.failed())
        message = rules.getErrorMessage();
    else if (cleanName (typed).trim().isEmpty())
        message = "The preset name \"" + typed.trim() + "\" holds only characters a preset name cannot use (" + removedCharacters + ").\n Please enter a name.";
    else if (auto cleaned = presetnames::checkName (presetnames::normalise (cleanName (typed)), "preset name"); cleaned.failed())
        message = cleaned.getErrorMessage();

    if (designerField->getText().trim().isEmpty())
        message = "Designer name should not be empty.\n Please enter designer name.";

    const auto bank = bankPicker.bankList->getText();

    if (bank.trim().isEmpty())
        message = "Bank should not be empty. Please choose an option \n from Banks dropdown or create a new bank.";
    else if (auto rules = presetnames::checkName (bank, "bank name"); rules.failed())
        message = rules.getErrorMessage();

    if (typePicker->getText().trim().isEmpty())
        message = "Type should not be empty. Please choose \n an option from Types dropdown.";

    // Where the input is fine, the file it would write must be one the
    // library lists or a new one: a file of that name the list does not
    // show is never written (said before any question about overwriting).
    if (juce::File file; message.isEmpty())
        if (auto target = store->getUserPresetFile (cleanName (typed), bank, file); target.failed())
            message = target.getErrorMessage();

    return message;
}

bool SaveComponent::targetExists() const
{
    const auto name = cleanName (nameField->getText());
    const auto bank = bankPicker.bankList->getText();

    if (store->getPresetFromAllPresets (name, bank).bank == bank)
        return true;

    juce::File file;
    return store->getUserPresetFile (name, bank, file).wasOk() && file.exists();
}

preset SaveComponent::recordFromFields() const
{
    preset p;
    p.name = cleanName (nameField->getText());
    p.category = "User";
    p.designer = designerField->getText();
    p.description = descriptionField.getText().trim();
    p.types = typePicker->getText();
    p.genres = genreHolder.pane.getSelectedItemsText ("|");
    p.styles = styleHolder.pane.getSelectedItemsText ("|");
    p.characteristics = characteristicHolder.pane.getSelectedItemsText ("|");
    p.bank = bankPicker.bankList->getText();

    juce::File file;
    if (store->getUserPresetFile (p.name, p.bank, file).wasOk())
        p.filePath = file.getFullPathName();

    return p;
}

//==============================================================================
void SaveComponent::buttonClicked (juce::Button* button)
{
    button->setToggleState (true, juce::dontSendNotification);

    if (button == cancelButton.get())
    {
        closeWindow (0);
        return;
    }

    if (button != saveButton.get())
        return;

    if (! takeTypedEntries())
        return;

    if (const auto message = checkInput(); message.isNotEmpty())
    {
        showMessage (message);
        return;
    }

    if (targetExists())
    {
        alert->showButtonsFor (AlertComponent::okAndCancel);
        alert->messageLabel->setText ("Preset with same name already exist.\n Would you like to overwrite it?", juce::dontSendNotification);
        showDailog (true);
        return;
    }

    if (onSavePresetBtnClick())
        closeWindow (1);
}

bool SaveComponent::takeTypedEntries()
{
    // The button takes no keys, so an entry still being typed has not lost
    // them (which would drop an option, or confirm a bank): what it shows is
    // taken here, as Return takes it, and is part of what is saved. A name
    // being typed is confirmed by the press itself (a label being edited
    // takes any press elsewhere as the end of the edit). A refused entry
    // ends the press with its reason: what the dialog shows is not what the
    // player typed. The options come first, as they make nothing on disk,
    // and a refused one then leaves no new bank folder behind.
    const auto taken = [] (auto& picker) { return ! picker.entryField.isVisible() || picker.commitEntry(); };

    return taken (genreHolder.pane) && taken (styleHolder.pane) && taken (characteristicHolder.pane) && taken (bankPicker);
}

void SaveComponent::showMessage (const juce::String& message)
{
    alert->showButtonsFor (AlertComponent::okOnly);
    alert->messageLabel->setText (message, juce::dontSendNotification);
    showDailog (false);
}

void SaveComponent::showDailog (bool isOverwriteQuestion)
{
    juce::Component::SafePointer<SaveComponent> self (this);

    alertDialog.show ("Save Preset", *alert, [self, isOverwriteQuestion] (int result) {
        if (self == nullptr || ! isOverwriteQuestion || result != 1)
            return;

        if (self->onSavePresetBtnClick())
            self->closeWindow (1);
    });
}

void SaveComponent::closeWindow (int result)
{
    if (auto* window = findParentComponentOfClass<juce::DialogWindow>())
        window->exitModalState (result);
}

bool SaveComponent::onSavePresetBtnClick()
{
    auto record = recordFromFields();
    const auto previousSelection = store->selectedPresetInfo;
    store->selectedPresetInfo = { record.name, record.bank };

    BankUserOptionHolderComp::createUserBankDir (record.bank);

    store->savePreset (record);

    if (store->lastPresetWrite.failed())
    {
        // The processor has told the player why; the library and the
        // selection stay as they were, and so does the dialog.
        store->selectedPresetInfo = previousSelection;
        return false;
    }

    // The record as the store now lists it (its name as saved).
    const auto saved = store->getPresetFromAllPresets (store->getPresetName(), store->getPresetBank());
    store->selectedPresetInfo = { saved.name, saved.bank };
    store->selectedPresetFile = saved.filePath;

    if (browser != nullptr)
        browser->refreshAfterLibraryChange();

    return true;
}
