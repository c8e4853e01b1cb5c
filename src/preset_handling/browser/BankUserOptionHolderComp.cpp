#include "preset_handling/browser/BankUserOptionHolderComp.h"

#include "preset_handling/store/KRPresetHandler.h"
#include "preset_handling/store/PresetNameRules.h"
#include "rui_components/KRFonts.h"
#include "rui_components/Palette.h"

BankUserOptionHolderComp::BankUserOptionHolderComp (KRPresetHandler* presetStore)
    : store (presetStore),
      caption (std::make_unique<KRLabel> (juce::String(), juce::String())),
      bankList (std::make_unique<KRComboBox> ("BANK")),
      entryFont (rui_components::KRFonts::getMyriadProFont())
{
    caption->setText ("BANK", juce::dontSendNotification);
    bankList->setColour (juce::ComboBox::backgroundColourId, palette::browserPanel);

    addButton.setClickingTogglesState (false);
    addButton.justification = juce::Justification::centred;
    addButton.addListener (this);

    entryFont.setHeight (14.0f);
    entryField.setFont (entryFont);
    entryField.setInputRestrictions (16);
    entryField.setPopupMenuEnabled (false);
    entryField.addListener (this);

    addAndMakeVisible (*caption);
    addAndMakeVisible (addButton);
    addChildComponent (entryField);
    addAndMakeVisible (*bankList);

    updateUserBanksUI (store->selectedBank);
}

BankUserOptionHolderComp::~BankUserOptionHolderComp() = default;

void BankUserOptionHolderComp::resized()
{
    caption->setBounds (0, 0, 80, 20);
    caption->applyFontHeight (0.15f * (float) caption->getWidth());
    addButton.setBounds (caption->getRight(), 0, 30, 20);
    bankList->setBounds (0, 35, 280, 25);
}

void BankUserOptionHolderComp::buttonClicked (juce::Button* button)
{
    if (button != &addButton)
        return;

    entryField.setText ({}, juce::dontSendNotification);
    entryField.setBounds (addButton.getX(), addButton.getY(), (int) (0.5f * (float) getWidth()), addButton.getHeight());
    entryField.setVisible (true);
    entryField.setCaretVisible (true);
    // Only a field on screen can take the keyboard focus (the pane may be
    // driven before its window shows).
    if (entryField.isShowing())
        entryField.grabKeyboardFocus();
}

juce::Result BankUserOptionHolderComp::createUserBankDir (const juce::String& name)
{
    // A folder already listed under this name (one that only looks
    // different) is that bank; nothing is made among the factory presets.
    return KRPresetHandler::createBankFolder (name);
}

void BankUserOptionHolderComp::updateUserBanksUI (const juce::String& bank)
{
    bankList->clear (juce::sendNotificationAsync);

    if (store->bankNames.isEmpty())
    {
        bankList->addItem ("User", 1);
        bankList->setSelectedId (1, juce::dontSendNotification);

        // Listed as a bank only once it is there. Offered all the same: a
        // save into it says why it cannot be made.
        if (createUserBankDir ("User").wasOk())
        {
            store->bankNames = juce::StringArray ("User");
            store->selectedBank = "User";
        }

        return;
    }

    int id = 1;
    for (const auto& name : store->bankNames)
        if (name.isNotEmpty())
            bankList->addItem (name, id++);

    const int at = store->bankNames.indexOf (bank);

    if (at > 0)
        bankList->setText (bank, juce::dontSendNotification);
    else
        bankList->setSelectedId (1, juce::dontSendNotification);

    // The browser shows the selected bank's presets: a bank that is not
    // listed (none, for a factory preset or no preset) would leave it
    // showing an empty table after the save.
    if (at >= 0)
        store->selectedBank = bank;
}

bool BankUserOptionHolderComp::commitEntry()
{
    // Banks are listed trimmed and in one Unicode form, as preset names are.
    const auto name = presetnames::normalise (entryField.getText());
    closeEntry();

    if (name.isEmpty())
        return true;

    if (auto check = presetnames::checkName (name, "bank name"); check.failed())
    {
        if (onRefusal)
            onRefusal (check.getErrorMessage());
        return false;
    }

    // Listed only once it is there: a bank that could not be made would
    // stand in the lists with nothing behind it, and deleting it would say
    // there is no such bank.
    if (auto created = createUserBankDir (name); created.failed())
    {
        if (onRefusal)
            onRefusal (created.getErrorMessage());
        return false;
    }

    auto names = store->bankNames;
    names.addIfNotAlreadyThere (name);
    store->bankNames = names;

    updateUserBanksUI (name);
    return true;
}

void BankUserOptionHolderComp::closeEntry()
{
    entryField.setVisible (false);
    resized();
}

void BankUserOptionHolderComp::textEditorReturnKeyPressed (juce::TextEditor&) { commitEntry(); }

void BankUserOptionHolderComp::textEditorFocusLost (juce::TextEditor&)
{
    // Hiding the field after a commit takes the focus away again.
    if (entryField.isVisible())
        commitEntry();
}

void BankUserOptionHolderComp::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    closeEntry();
}
